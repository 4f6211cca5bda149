#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/shapes.hpp"
#include "platform/port/http.hpp"

namespace qx {

// The URL a remote picture is fetched from: "http:" put in front when the
// text has no "http" in it, then every "http:" made "https:", so pictures
// always come over HTTPS. A picture on this machine itself (a local
// backend on 127.0.0.1 or localhost, which speaks no TLS) is fetched as it
// stands: nothing it carries leaves the machine.
std::string remoteImageUrl(std::string url);

// Downloads `url` (as remoteImageUrl makes it) into `file`, replacing it, and
// then shows the file in `target`, which becomes visible (a target that has
// nothing to show yet can wait hidden). A failed download, or an answer
// other than 2xx, leaves the target as it was. The target is not kept alive by the
// download; one that has gone meanwhile is left alone.
// `headers` go with the request (a private file's credentials).
void loadRemoteImage(port::HttpClient& http, const engine::ImagePtr& target,
                     const std::filesystem::path& file, const std::string& url, port::Headers headers = {});

}  // namespace qx
