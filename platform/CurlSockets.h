#pragma once
// libcurl opens its connections inheritable: a program started while a download or a mail is
// under way would hold the connection. Every handle of ours opens them close-on-exec instead.
#include <curl/curl.h>
#include <sys/socket.h>

namespace net {

inline curl_socket_t OpenCloseOnExec(void*, curlsocktype, curl_sockaddr* a) {
  return ::socket(a->family, a->socktype | SOCK_CLOEXEC, a->protocol);
}

// Call after every curl_easy_init and curl_easy_reset.
inline void SocketsCloseOnExec(CURL* c) { curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, OpenCloseOnExec); }

}  // namespace net
