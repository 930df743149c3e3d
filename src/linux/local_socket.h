#pragma once
// Local (Unix-domain) stream sockets named by path bytes, and the check that
// the other end runs as this user. POSIX calls only.

#include <string>

#include "linux/unique_fd.h"

namespace dialvane {

// A listening socket at `path`, mode 0600, non-blocking; a socket file left
// there by a killed holder is removed first. An empty owner with errno set
// on failure (ENAMETOOLONG where the path does not fit an address).
UniqueFd ListenAt(const std::string& path);

// Whether a connect may wait for a listener too busy to take it at once.
enum class Connecting { MayWait, AtOnce };

// A connected socket to `path`. An empty owner with errno set on failure.
// AtOnce: the socket is non-blocking, and a listener whose queue is full
// fails the connect instead of holding it up.
UniqueFd ConnectTo(const std::string& path, Connecting connecting = Connecting::MayWait);

// True when the process at the other end of `fd` runs as this user.
bool PeerIsThisUser(int fd);

}  // namespace dialvane
