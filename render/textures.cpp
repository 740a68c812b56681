#include "render/textures.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <GL/gl.h>
#include <GL/glu.h>
#include <unistd.h>

#include "core/display_config.h"
#include "core/printable_name.h"
#include "picture/decode_aside.h"
#include "picture/picture.h"
#include "platform/warning_box.h"
#include "render/drawing_viewport.h"
#include "render/texture_ring.h"

TextureTable textureTable;
PictureFit pictureFit = PictureFit::Stretch;
bool warnsInBox = true;
PictureSource pictureSource;

namespace {

// An end request came while a picture was decoding.
bool loadingEnded;

// The box names neither the file nor the cause; this line on stderr does. The reason may hold a
// name too (where a dangling link points).
void reportFailure(const char* fileName, const PictureFailure& failure) {
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) {
        std::snprintf(folder, sizeof folder, "the working directory");
    }
    std::fprintf(stderr, "ovelin: %s in %s: %s\n", printableName(fileName).c_str(),
                 printableName(folder).c_str(), printableName(failure.reason).c_str());
}

} // namespace

ShownSize shownArea() {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const Viewport area = drawingViewport(displayWindowSize, displayWindowShown);
    // A screen larger than the largest texture has the area scaled down to it, in its shape.
    const double scale = std::min(1.0, double(largest) / std::max(area.width, area.height));
    return {uint32_t(area.width * scale), uint32_t(area.height * scale), pictureFit,
            uint32_t(largest)};
}

int32_t loadTexture(WindowHandle, const char* fileName, int32_t index) {
    // The picture is decoded at the size it is drawn: the drawing area as the screen shows it.
    const auto decode = decodeAside(fileName, shownArea());
    if (!serveMessagesUntil(decode->done)) {
        loadingEnded = true;
        return 0;
    }
    if (!decode->decoded) {
        reportFailure(fileName, decode->failure);
        return 0;
    }
    DecodedPicture picture = decode->picture;
    decode->picture = {};
    PictureFailure failure;
    size_t width = picture.width;
    size_t height = picture.height;
    size_t bufferBytes = width * height * 4;
    auto* buffer = static_cast<uint32_t*>(std::malloc(bufferBytes));
    if (!buffer && bufferBytes != 0) {
        releasePicture(picture);
        std::snprintf(failure.reason, sizeof failure.reason, "out of memory");
        reportFailure(fileName, failure);
        return 0;
    }

    // The decoder's rows may be padded; the upload takes them back to back.
    auto* source = reinterpret_cast<const uint32_t*>(picture.pixels);
    size_t sourceWords = picture.pitch / 4;
    for (size_t row = 0; row < height; ++row) {
        std::memcpy(buffer + row * width, source + row * sourceWords, width * 4);
    }

    glEnable(GL_TEXTURE_2D);
    // A picture loaded again for a larger screen keeps its name.
    if (textureTable.names[index] == 0)
        glGenTextures(1, &textureTable.names[index]);
    textureTable.shapes[index] = picture.shape;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, textureTable.names[index]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, GLint(width), GLint(height), GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                      buffer);

    releasePicture(picture);
    std::free(buffer);
    return 1;
}

void loadPictures(WindowHandle window) {
    textureTable.madeFor = shownArea();
    if (pictureSource.photoLibrary) {
        startTextureRing();
        return;
    }
    for (int32_t slot = 0; slot < pictureCount; ++slot) {
        if (!loadTexture(window, pictureFileNames[slot], slot)) {
            if (loadingEnded)
                return;
            // One box whatever failed; the show goes on with the pictures that did load.
            if (warnsInBox)
                showWarningBox(window, "Can't load texture image", "glInit - error !");
            return;
        }
    }
}

void followShownArea() {
    // A photo library's ring makes each picture at the size shown as it comes round.
    if (pictureSource.photoLibrary)
        return;
    const ShownSize now = shownArea();
    if (now.width <= textureTable.madeFor.width && now.height <= textureTable.madeFor.height)
        return;
    textureTable.madeFor = now;
    for (int32_t slot = 0; slot < pictureCount; ++slot) {
        if (textureTable.names[slot] != 0)
            loadTexture(nullptr, pictureFileNames[slot], slot);
    }
}
