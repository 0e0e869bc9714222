#pragma once
#include <QString>
#include <ibase.h>

// Small helpers for the few places that talk to the Firebird client library directly
// (database creation, attachment settings Qt does not offer).
namespace db {

// The server's message for a failed client call, its lines joined by " - " as Qt joins them.
QString statusText(const ISC_STATUS* status);

} // namespace db
