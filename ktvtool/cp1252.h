// Windows-1252, the code page of every text in a world file, to and from the
// UTF-8 of a terminal or a text file.
#pragma once

#include <string>

std::string utf8FromCp1252(const std::string& text);

// False when text is not valid UTF-8 or holds a character Windows-1252
// cannot write; *bad is then the byte offset of the first such character.
bool cp1252FromUtf8(const std::string& text, std::string* result, size_t* bad);

// True when text is valid UTF-8 in its shortest forms; else *bad is the
// byte offset of the first sequence that is not.
bool isUtf8(const std::string& text, size_t* bad);
