#pragma once

#include <string>

// The picture types render writes, told by the output name's extension
// (compared without regard to case): PNG, JPEG, BMP, and WebP where this Qt
// writes it. Needs the Qt application, which finds the image plugins.

// Qt's name of the format for the file name, or empty when it names none.
std::string PictureFormatOf(const std::string& fileName);
// The extensions that work, for messages: ".png, .jpg, .jpeg or .bmp".
std::string PictureExtensions();
