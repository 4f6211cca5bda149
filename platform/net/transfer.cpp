/*
 * Carries one request through a curl easy handle, from checked options to a finished response. The
 * constructor does the whole setup, and a text in setupError_ means the transfer must not be
 * started. While curl runs, the static callbacks get the object back through their user pointer
 * and gather headers, body and progress. finish then builds the result and renames a successful
 * download into place; until that rename the partial file belongs to the object, whose destructor
 * removes it.
 */
#include "platform/net/transfer.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

namespace net {

namespace {

// A line break inside a method or header would end its line early and turn the rest into a line of
// its own.
bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Takes off the CR LF that curl leaves on header lines: " text/html\r\n" becomes "text/html", and
// text of blanks alone becomes empty.
std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The port's kinds of failure, then curl's own words.
std::string describeFailure(CURLcode code, const char* detail) {
  std::string kind;
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      kind = "timeout";
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      kind = "no connection";
      break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      kind = "TLS failure";
      break;
    case CURLE_WRITE_ERROR:
      kind = "file not writable";
      break;
    default:
      kind = "network error";
      break;
  }
  // The error buffer can stay empty on failure, and then curl's general text for the code is used.
  const std::string words = (detail != nullptr && detail[0] != '\0') ? detail : curl_easy_strerror(code);
  return kind + ": " + words;
}

}  // namespace

Transfer::Transfer(TransferSpec spec, ProgressSink progress)
    : spec_(std::move(spec)), progress_(std::move(progress)) {
  setUp();
}

Transfer::~Transfer() {
  dropTemporary();
  // The handle goes before the header list, because curl does not copy the list it was given.
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  curl_slist_free_all(headerList_);
}

void Transfer::setUp() {
  // The request is checked before anything is acquired, so a bad one leaves no handle or file
  // behind.
  for (const auto& [name, value] : spec_.headers) {
    if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos) {
      setupError_ = "invalid request: bad header";
      return;
    }
  }
  if (spec_.method.empty() || hasLineBreak(spec_.method) || spec_.method.find(' ') != std::string::npos) {
    setupError_ = "invalid request: bad method";
    return;
  }
  easy_ = curl_easy_init();
  if (easy_ == nullptr) {
    setupError_ = "network error: no transfer handle";
    return;
  }
  if (spec_.downloadTo) {
    temporary_ = *spec_.downloadTo;
    // The id keeps downloads to one target apart: "a.zip" with id 7 is written to "a.zip.part7".
    // Being in the same directory, it can be renamed into place without copying.
    temporary_ += ".part" + std::to_string(spec_.id);
    file_ = std::fopen(temporary_.c_str(), "wb");
    if (file_ == nullptr) {
      // Forgets the path so that the destructor does not remove a file this transfer never opened.
      temporary_.clear();
      setupError_ = "file not writable: " + spec_.downloadTo->string();
      return;
    }
  }

  for (const auto& [name, value] : spec_.headers) {
    // curl copies the string, so the temporary may die here.
    headerList_ = curl_slist_append(headerList_, (name + ": " + value).c_str());
  }
  headerList_ = curl_slist_append(headerList_, "Expect:");  // no 100-continue round trip

  // curl takes 0 as no time limit, so 0 or less becomes 1 ms.
  const long timeout = std::max(1, spec_.timeoutMs);
  curl_easy_setopt(easy_, CURLOPT_URL, spec_.url.c_str());
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for timeouts, which would be unsound off the main thread.
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  // curl keeps raw pointers to this object and to errorText_, so a Transfer must stay at one
  // address while its handle lives; the worker holds it by unique_ptr.
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  if (spec_.wantsProgress) {
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
  }

  // These three methods send a body even when it is empty, as a length of 0; others do so only
  // when there is one.
  const bool sendsBody = !spec_.body.empty() || spec_.method == "POST" || spec_.method == "PUT" ||
                         spec_.method == "PATCH";
  if (spec_.method == "HEAD") {
    curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  } else if (sendsBody) {
    // An explicit size lets the body contain zero bytes. curl does not copy the data, so
    // spec_.body must stay unchanged until the transfer ends.
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec_.body.size()));
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, spec_.body.data());
    // Setting post fields makes curl send POST, so another verb is put over it; a GET with a body
    // also takes this path.
    if (spec_.method != "POST") curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, spec_.method.c_str());
  } else if (spec_.method != "GET") {
    curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, spec_.method.c_str());
  }
}

long Transfer::status() const {
  long code = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

std::size_t Transfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  const std::size_t bytes = size * count;
  const long code = transfer.status();
  // A download keeps only a successful body; an error page stays in the response.
  if (transfer.file_ != nullptr && code >= 200 && code < 300) {
    // A short count tells curl to stop with CURLE_WRITE_ERROR, which describeFailure reports as
    // "file not writable".
    return std::fwrite(data, 1, bytes, transfer.file_);
  }
  transfer.response_.body.append(data, bytes);
  return bytes;
}

std::size_t Transfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  const std::size_t bytes = size * count;
  const std::string line(data, bytes);
  if (line.rfind("HTTP/", 0) == 0) {
    transfer.response_.headers.clear();  // a new response (after 100 Continue, say)
  } else if (const auto colon = line.find(':'); colon != std::string::npos) {
    // Splits at the first colon, so "X-Time: 10:30" keeps "10:30". The blank line that closes the
    // headers has no colon and is skipped. Repeated names stay as separate entries.
    transfer.response_.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
  }
  return bytes;
}

int Transfer::onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
  auto& transfer = *static_cast<Transfer*>(self);
  using Direction = port::HttpProgress::Direction;
  transfer.report(Direction::Upload, ulNow, ulTotal, transfer.upNow_, transfer.upTotal_);
  transfer.report(Direction::Download, dlNow, dlTotal, transfer.downNow_, transfer.downTotal_);
  // Any other value, apart from curl's own continue code, would abort the transfer.
  return 0;
}

void Transfer::report(port::HttpProgress::Direction direction, curl_off_t now, curl_off_t total,
                      std::int64_t& lastNow, std::int64_t& lastTotal) {
  // curl gives 0 for an unknown total, which is passed on as -1.
  const std::int64_t known = total > 0 ? static_cast<std::int64_t>(total) : -1;
  if (now <= 0 && known < 0) return;  // nothing has moved in this direction yet
  // curl calls back regularly even when nothing moves, so only a change since this direction's
  // last report goes out.
  if (now == lastNow && known == lastTotal) return;
  lastNow = now;
  lastTotal = known;
  if (progress_) progress_(port::HttpProgress{.direction = direction, .bytesDone = now, .bytesTotal = known});
}

port::HttpResponse Transfer::finish(CURLcode code) {
  port::HttpResponse response = std::move(response_);
  response.status = static_cast<int>(status());
  // A failed transfer keeps the headers and body received so far; its file is left for the
  // destructor to close and remove.
  if (code != CURLE_OK) {
    response.transportError = describeFailure(code, errorText_);
    return response;
  }
  if (file_ != nullptr) {
    // Flushing brings out a late write error, such as a full disk, while the file can still be
    // rejected.
    const bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    std::fclose(file_);
    file_ = nullptr;
    // With any other status the partial file is not renamed, so a file already at the target stays
    // as it was.
    if (response.status >= 200 && response.status < 300) {
      std::error_code error;
      // This overload reports failure through error instead of throwing on the curl thread.
      if (written) std::filesystem::rename(temporary_, *spec_.downloadTo, error);
      if (!written || error) {
        response.transportError = "file not writable: " + spec_.downloadTo->string();
        return response;
      }
      temporary_.clear();  // now the file itself
    }
  }
  return response;
}

// Closes before removing and clears both members, so after a successful finish, or on a second
// call, there is nothing left to do.
void Transfer::dropTemporary() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    temporary_.clear();
  }
}

}  // namespace net
