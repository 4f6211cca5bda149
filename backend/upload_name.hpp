#pragma once

#include <string>
#include <string_view>

// Naming a file for upload.
namespace backend {

// True for a plain file name inside one directory: not empty, no path
// separator, not "." or "..".
bool isLocalFileName(std::string_view name);

// The name the server stores: letters, digits, '.', '-' and '_' kept, any
// other character '_'; never starts with '.' or '-'; "file" when empty.
std::string uploadName(std::string_view name);

// The media type for the name's extension; "application/octet-stream" when
// unknown.
std::string contentTypeFor(std::string_view name);

}  // namespace backend
