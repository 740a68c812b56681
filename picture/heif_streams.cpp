#include "picture/heif_streams.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "picture/decoded_pixels.h"
#include "picture/size_product.h"

namespace {

// Bytes read by offset; every read outside them gives 0 and marks the reader as run out.
struct Bytes {
    const uint8_t* data;
    size_t length;
    bool outside = false;

    uint64_t number(size_t at, int count) {
        if (at > length || size_t(count) > length - at) {
            outside = true;
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 8 | data[at + size_t(i)];
        return value;
    }
};

// A box: its type, and its body from `body` to `end`.
struct Box {
    uint32_t type;
    size_t body;
    size_t end;
};

constexpr uint32_t fourCc(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 |
           uint32_t(uint8_t(text[2])) << 8 | uint8_t(text[3]);
}

// The boxes from `at` to `end`, in order; false where one runs past them.
bool readBoxes(Bytes& bytes, size_t at, size_t end, std::vector<Box>& boxes) {
    while (at + 8 <= end) {
        uint64_t size = bytes.number(at, 4);
        const uint32_t type = uint32_t(bytes.number(at + 4, 4));
        size_t header = 8;
        if (size == 1) {
            size = bytes.number(at + 8, 8);
            header = 16;
        } else if (size == 0) {
            size = end - at;
        }
        if (size < header || size > end - at)
            return false;
        boxes.push_back({type, at + header, size_t(at + size)});
        at += size_t(size);
    }
    return true;
}

const Box* findBox(const std::vector<Box>& boxes, uint32_t type) {
    for (const Box& box : boxes) {
        if (box.type == type)
            return &box;
    }
    return nullptr;
}

// A coded image's item: its type, its codec's configuration box, its data.
struct Extent {
    uint64_t offset, length;
};
struct Item {
    uint32_t type = 0;
    const Box* configuration = nullptr;
    bool inItemData = false; // construction method 1: the extents count from idat
    std::vector<Extent> extents;
    uint32_t usedAsTile = 0; // how often a grid (or an overlay) names it among its images
};

// infe, version 2 or 3: the item's id and type.
void readItemInfo(Bytes& bytes, const Box& iinf, std::map<uint32_t, Item>& items) {
    const int version = int(bytes.number(iinf.body, 1));
    std::vector<Box> entries;
    readBoxes(bytes, iinf.body + 4 + (version == 0 ? 2 : 4), iinf.end, entries);
    for (const Box& infe : entries) {
        const int entryVersion = int(bytes.number(infe.body, 1));
        if (infe.type != fourCc("infe") || entryVersion < 2)
            continue;
        const int idBytes = entryVersion == 2 ? 2 : 4;
        const auto id = uint32_t(bytes.number(infe.body + 4, idBytes));
        items[id].type = uint32_t(bytes.number(infe.body + 4 + size_t(idBytes) + 2, 4));
    }
}

void readLocations(Bytes& bytes, const Box& iloc, std::map<uint32_t, Item>& items) {
    const int version = int(bytes.number(iloc.body, 1));
    size_t at = iloc.body + 4;
    const int sizes = int(bytes.number(at, 2));
    const int offsetBytes = sizes >> 12, lengthBytes = sizes >> 8 & 15, baseBytes = sizes >> 4 & 15;
    const int indexBytes = version >= 1 ? sizes & 15 : 0;
    at += 2;
    const int idBytes = version < 2 ? 2 : 4;
    const uint64_t count = bytes.number(at, idBytes);
    at += size_t(idBytes);
    for (uint64_t i = 0; i < count && !bytes.outside && at < iloc.end; ++i) {
        Item& item = items[uint32_t(bytes.number(at, idBytes))];
        at += size_t(idBytes);
        if (version >= 1) {
            item.inItemData = (bytes.number(at, 2) & 15) == 1;
            at += 2;
        }
        at += 2; // the data reference
        const uint64_t base = bytes.number(at, baseBytes);
        at += size_t(baseBytes);
        const uint64_t extents = bytes.number(at, 2);
        at += 2;
        for (uint64_t e = 0; e < extents && !bytes.outside && at < iloc.end; ++e) {
            at += size_t(indexBytes);
            const uint64_t offset = bytes.number(at, offsetBytes);
            const uint64_t length = bytes.number(at + size_t(offsetBytes), lengthBytes);
            at += size_t(offsetBytes + lengthBytes);
            item.extents.push_back({base + offset, length});
        }
    }
}

// How often the derived images (grids, overlays) name each item as one of theirs: dimg
// references may name one item many times over, and each is a decode of its own.
void readReferences(Bytes& bytes, const Box& iref, std::map<uint32_t, Item>& items) {
    const int idBytes = bytes.number(iref.body, 1) == 0 ? 2 : 4;
    std::vector<Box> references;
    readBoxes(bytes, iref.body + 4, iref.end, references);
    for (const Box& reference : references) {
        if (reference.type != fourCc("dimg"))
            continue;
        size_t at = reference.body + size_t(idBytes);
        const uint64_t count = bytes.number(at, 2);
        at += 2;
        for (uint64_t i = 0; i < count && at + size_t(idBytes) <= reference.end; ++i) {
            ++items[uint32_t(bytes.number(at, idBytes))].usedAsTile;
            at += size_t(idBytes);
        }
    }
}

// Each item's codec configuration, of the properties ipma associates with it.
void readProperties(Bytes& bytes, const Box& iprp, std::vector<Box>& properties,
                    std::map<uint32_t, Item>& items) {
    std::vector<Box> children;
    readBoxes(bytes, iprp.body, iprp.end, children);
    const Box* ipco = findBox(children, fourCc("ipco"));
    if (ipco == nullptr)
        return;
    readBoxes(bytes, ipco->body, ipco->end, properties);
    for (const Box& ipma : children) {
        if (ipma.type != fourCc("ipma"))
            continue;
        const int version = int(bytes.number(ipma.body, 1));
        const bool wideIndex = (bytes.number(ipma.body + 1, 3) & 1) != 0;
        size_t at = ipma.body + 4;
        const uint64_t count = bytes.number(at, 4);
        at += 4;
        for (uint64_t i = 0; i < count && !bytes.outside && at < ipma.end; ++i) {
            const int idBytes = version < 1 ? 2 : 4;
            Item& item = items[uint32_t(bytes.number(at, idBytes))];
            at += size_t(idBytes);
            const uint64_t associations = bytes.number(at, 1);
            ++at;
            for (uint64_t a = 0; a < associations; ++a) {
                const uint64_t index =
                    bytes.number(at, wideIndex ? 2 : 1) & (wideIndex ? 0x7FFF : 0x7F);
                at += wideIndex ? 2 : 1;
                if (index == 0 || index > properties.size())
                    continue;
                const Box& property = properties[size_t(index - 1)];
                if (property.type == fourCc("hvcC") || property.type == fourCc("av1C"))
                    item.configuration = &property;
            }
        }
    }
}

// Bits read from the front, over a NAL unit whose emulation prevention bytes are removed.
struct Bits {
    std::vector<uint8_t> data;
    size_t at = 0; // in bits
    bool outside = false;

    uint64_t bits(int count) {
        uint64_t value = 0;
        for (int i = 0; i < count; ++i, ++at) {
            if (at / 8 >= data.size()) {
                outside = true;
                return 0;
            }
            value = value << 1 | (data[at / 8] >> (7 - at % 8) & 1);
        }
        return value;
    }
    // Exp-Golomb, as HEVC codes its numbers.
    uint64_t exponentialGolomb() {
        int zeros = 0;
        while (!outside && bits(1) == 0 && zeros < 32)
            ++zeros;
        return (uint64_t{1} << zeros) - 1 + bits(zeros);
    }
};

// The picture size an HEVC sequence parameter set declares (H.265, 7.3.2.2), of a NAL unit
// with its two-byte header; 0 where it cannot be read.
uint64_t spsPixels(const uint8_t* nal, size_t length) {
    Bits bits;
    // The first bytes are enough to reach the size; zero, zero, three is zero, zero.
    for (size_t i = 2, zeros = 0; i < length && bits.data.size() < 256; ++i) {
        if (zeros >= 2 && nal[i] == 3) {
            zeros = 0;
            continue;
        }
        zeros = nal[i] == 0 ? zeros + 1 : 0;
        bits.data.push_back(nal[i]);
    }
    bits.bits(4);
    const int subLayers = int(bits.bits(3));
    bits.bits(1);
    bits.bits(96); // the general profile, tier and level
    bool profilePresent[8] = {}, levelPresent[8] = {};
    for (int i = 0; i < subLayers; ++i) {
        profilePresent[i] = bits.bits(1) != 0;
        levelPresent[i] = bits.bits(1) != 0;
    }
    if (subLayers > 0)
        bits.bits(2 * (8 - subLayers));
    for (int i = 0; i < subLayers; ++i)
        bits.bits((profilePresent[i] ? 88 : 0) + (levelPresent[i] ? 8 : 0));
    bits.exponentialGolomb(); // its id
    if (bits.exponentialGolomb() == 3)
        bits.bits(1);
    const uint64_t width = bits.exponentialGolomb(), height = bits.exponentialGolomb();
    size_t pixels = 0;
    return bits.outside ? 0 : sizeProduct(width, height, 1, pixels) ? pixels : UINT64_MAX;
}

// The largest picture the HEVC NAL units declare: hvcC's arrays, or the item's data, each NAL
// unit after its length in `lengthBytes` bytes.
uint64_t hevcPixels(Bytes& bytes, size_t at, size_t end, int lengthBytes, uint64_t largest) {
    while (at + size_t(lengthBytes) <= end && !bytes.outside) {
        const uint64_t length = bytes.number(at, lengthBytes);
        at += size_t(lengthBytes);
        if (length < 2 || length > end - at)
            break;
        if ((bytes.data[at] >> 1 & 0x3F) == 33) // a sequence parameter set
            largest = std::max(largest, spsPixels(bytes.data + at, size_t(length)));
        at += size_t(length);
    }
    return largest;
}

uint64_t hvcCPixels(Bytes& bytes, const Box& hvcC, int& lengthBytes) {
    lengthBytes = int(bytes.number(hvcC.body + 21, 1) & 3) + 1;
    const uint64_t arrays = bytes.number(hvcC.body + 22, 1);
    size_t at = hvcC.body + 23;
    uint64_t largest = 0;
    for (uint64_t a = 0; a < arrays && at + 3 <= hvcC.end && !bytes.outside; ++a) {
        const uint64_t nalUnits = bytes.number(at + 1, 2);
        at += 3;
        for (uint64_t n = 0; n < nalUnits && at + 2 <= hvcC.end; ++n) {
            const uint64_t length = bytes.number(at, 2);
            largest =
                hevcPixels(bytes, at, std::min(hvcC.end, size_t(at + 2 + length)), 2, largest);
            at += 2 + size_t(length);
        }
    }
    return largest;
}

// The picture size an AV1 sequence header declares (AV1, 5.5), of an OBU's payload.
uint64_t sequenceHeaderPixels(const uint8_t* payload, size_t length) {
    Bits bits;
    bits.data.assign(payload, payload + std::min<size_t>(length, 256));
    bits.bits(3);
    bits.bits(1);
    if (bits.bits(1) != 0) { // a reduced still picture header
        bits.bits(5);
    } else {
        const bool timing = bits.bits(1) != 0;
        bool decoderModel = false;
        int delayBits = 0;
        if (timing) {
            bits.bits(64);
            if (bits.bits(1) != 0) { // equal picture intervals: uvlc
                int zeros = 0;
                while (!bits.outside && bits.bits(1) == 0 && zeros < 32)
                    ++zeros;
                bits.bits(zeros);
            }
            decoderModel = bits.bits(1) != 0;
            if (decoderModel) {
                delayBits = int(bits.bits(5)) + 1;
                bits.bits(32 + 5 + 5);
            }
        }
        const bool displayDelay = bits.bits(1) != 0;
        const int points = int(bits.bits(5)) + 1;
        for (int i = 0; i < points && !bits.outside; ++i) {
            bits.bits(12);
            if (bits.bits(5) > 7)
                bits.bits(1);
            if (decoderModel && bits.bits(1) != 0)
                bits.bits(2 * delayBits + 1);
            if (displayDelay && bits.bits(1) != 0)
                bits.bits(4);
        }
    }
    const int widthBits = int(bits.bits(4)) + 1, heightBits = int(bits.bits(4)) + 1;
    const uint64_t width = bits.bits(widthBits) + 1, height = bits.bits(heightBits) + 1;
    size_t pixels = 0;
    return bits.outside ? 0 : sizeProduct(width, height, 1, pixels) ? pixels : UINT64_MAX;
}

// The largest picture the AV1 OBUs from `at` to `end` declare in their sequence headers.
uint64_t av1Pixels(Bytes& bytes, size_t at, size_t end, uint64_t largest) {
    while (at < end && !bytes.outside) {
        const uint64_t header = bytes.number(at, 1);
        const int type = int(header >> 3 & 15);
        at += (header & 4) ? 2 : 1;
        uint64_t size = end - std::min(end, at);
        if (header & 2) { // its size, in LEB128
            size = 0;
            for (int i = 0; i < 8; ++i, ++at) {
                const uint64_t byte = bytes.number(at, 1);
                size |= (byte & 0x7F) << (7 * i);
                if ((byte & 0x80) == 0) {
                    ++at;
                    break;
                }
            }
        }
        if (at > end || size > end - at)
            break;
        if (type == 1)
            largest = std::max(largest, sequenceHeaderPixels(bytes.data + at, size_t(size)));
        at += size_t(size);
    }
    return largest;
}

// What a decode costs at least, counted in pixels: a codec's setup for a tile of 64 x 64.
constexpr uint64_t minPixelsADecode = 64 * 64;

} // namespace

bool readHeifStreams(const uint8_t* file, size_t length, HeifStreams& streams,
                     PictureFailure& failure) {
    streams = {};
    Bytes bytes{file, length};
    std::vector<Box> top, meta, properties;
    readBoxes(bytes, 0, length, top);
    const Box* metaBox = findBox(top, fourCc("meta"));
    // A file without the boxes of still images is left for its decoder to turn down.
    if (metaBox == nullptr || !readBoxes(bytes, metaBox->body + 4, metaBox->end, meta))
        return true;
    std::map<uint32_t, Item> items;
    if (const Box* iinf = findBox(meta, fourCc("iinf")))
        readItemInfo(bytes, *iinf, items);
    if (const Box* iloc = findBox(meta, fourCc("iloc")))
        readLocations(bytes, *iloc, items);
    if (const Box* iprp = findBox(meta, fourCc("iprp")))
        readProperties(bytes, *iprp, properties, items);
    if (const Box* iref = findBox(meta, fourCc("iref")))
        readReferences(bytes, *iref, items);
    const Box* idat = findBox(meta, fourCc("idat"));
    uint64_t coded = 0;
    for (const auto& [id, item] : items) {
        const bool hevc = item.type == fourCc("hvc1"), av1 = item.type == fourCc("av01");
        if (!hevc && !av1)
            continue;
        ++streams.images;
        int lengthBytes = 4;
        uint64_t pixels =
            item.configuration == nullptr ? 0
            : hevc                        ? hvcCPixels(bytes, *item.configuration, lengthBytes)
                   : av1Pixels(bytes, item.configuration->body + 4, item.configuration->end, 0);
        uint64_t dataBytes = 0;
        for (const Extent& extent : item.extents) {
            const uint64_t start = extent.offset + (item.inItemData && idat ? idat->body : 0);
            const uint64_t end = std::min<uint64_t>(item.inItemData && idat ? idat->end : length,
                                                    start + extent.length);
            if (start >= end)
                continue;
            dataBytes += end - start;
            pixels = hevc ? hevcPixels(bytes, size_t(start), size_t(end), lengthBytes, pixels)
                          : av1Pixels(bytes, size_t(start), size_t(end), pixels);
        }
        coded += dataBytes;
        if (dataBytes == 0) {
            streams.emptyImage = true;
            continue;
        }
        if (pixels == 0)
            return writeReason(failure, "a coded image of item %u declares no size", id);
        // Each time a grid names it, or once where none does (the primary image, a thumbnail);
        // each decode costs a decoder's setup, about what a small picture's pixels cost,
        // besides its own pixels.
        const uint64_t decodes = std::max<uint64_t>(item.usedAsTile, 1);
        size_t cost = 0;
        if (!sizeProduct(std::max(pixels, minPixelsADecode), decodes, 1, cost) ||
            __builtin_add_overflow(streams.pixels, cost, &streams.pixels))
            streams.pixels = UINT64_MAX;
        streams.images += uint32_t(decodes - 1); // the item itself is counted above
    }
    // Tiles may share their data: the file holds it once.
    streams.codedBytes = std::min<uint64_t>(coded, length);
    return true;
}
