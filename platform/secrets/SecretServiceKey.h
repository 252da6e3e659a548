#pragma once
// The desktop's Secret Service (libsecret over the session bus) as a place for the user's secret key: the key is
// kept as Base64 text under our own schema, one item per sealing purpose. Every call is bounded: without a
// session bus nothing is attempted, and a bus or service that does not answer in a few seconds counts as none.
#include "platform/secrets/SecretKeyFile.h"

#include <QByteArray>

namespace platform {

enum class ServiceKeyAnswer {
    Found,      // the service holds a well-formed key for the purpose
    NotStored,  // the service answered and holds no key for the purpose
    Unusable    // no session bus, no Secret Service answering, a refusal or a malformed entry
};

struct ServiceKeyLookup
{
    ServiceKeyAnswer answer = ServiceKeyAnswer::Unusable;
    SecretKey key{};
};

ServiceKeyLookup LookUpServiceKey(const QByteArray& purpose);

// Stores (or replaces) the key for `purpose` in the default collection. False when no service took it.
bool StoreServiceKey(const QByteArray& purpose, const SecretKey& key);

}  // namespace platform
