#include "platform/decode_apart.h"

// The tests' process decodes for itself: what is tested here is the decoding, not the helper.
bool decodePictureApart(const char* fileName, ShownSize shown, DecodedPicture& picture,
                        PictureFailure& failure) {
    return decodePicture(fileName, shown, picture, failure);
}
