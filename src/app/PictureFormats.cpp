/*
 * Finds the Qt image format to write from the extension of an output name. A fixed table pairs
 * extensions with Qt's format names, and each lookup also asks Qt whether it has a writer for the
 * format, so both the answer and the list of extensions for messages follow the plugins present.
 */
#include "app/PictureFormats.h"

#include <QImageWriter>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

namespace {

struct PictureType {
    std::string_view extension;
    const char* format;
};

// Pictures of a drawing; Qt's other writers (ppm, xpm, ico, ...) are no use
// for one, and a short list keeps the refusal readable.
constexpr std::array kTypes{PictureType{"png", "png"}, PictureType{"jpg", "jpeg"},
                            PictureType{"jpeg", "jpeg"}, PictureType{"bmp", "bmp"},
                            PictureType{"webp", "webp"}};

bool QtWrites(const char* format) {
    const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    return formats.contains(QByteArray(format));
}

std::vector<std::string_view> Available() {
    std::vector<std::string_view> out;
    for (const PictureType& t : kTypes)
        if (QtWrites(t.format))
            out.push_back(t.extension);
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower needs a value in the range of unsigned char; a negative char would be undefined.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

std::string PictureFormatOf(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    const size_t dot = fileName.rfind('.');
    // A dot before the last slash belongs to a folder: "plans.v2/house" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    const std::string extension = Lower(std::string_view(fileName).substr(dot + 1));
    for (const PictureType& t : kTypes)
        if (t.extension == extension && QtWrites(t.format))
            return t.format;
    return {};
}

std::string PictureExtensions() {
    const std::vector<std::string_view> names = Available();
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        // Three names give ".png, .jpg or .bmp"; a single name gets no separator.
        if (i > 0)
            out += i + 1 == names.size() ? " or " : ", ";
        out += ".";
        out += names[i];
    }
    return out;
}
