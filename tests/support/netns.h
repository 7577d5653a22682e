#pragma once
// Under ZANDREL_COPY_NETNS ("NAME NAME"), the network namespaces in which the
// copies of a test reach the server from addresses of their own
// (tests/support/namespaces.sh sets it).

namespace zandrel::testing {

// Moves the calling thread into the namespace of the copy-th name, before it
// connects; true when the variable is not set (the tests run on one machine).
bool joinNetworkNamespace(int copy);

}  // namespace zandrel::testing
