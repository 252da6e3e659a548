/*
 * Looks up and stores the user's key in the Secret Service, with each call under one time bound.
 * Each public function first builds a BoundedCancellable, then a ServiceSession that connects and
 * opens the service with that cancellable, then passes the same cancellable to the look-up or
 * store, so one watchdog deadline covers the whole call. The key is carried as Base64 text in a
 * SecretValue, matched by a one-attribute schema on the purpose, and the encoded and decoded
 * copies are wiped with OPENSSL_cleanse after use. The session is declared after the bound, so it
 * is released before the watchdog is joined.
 */
#include "platform/secrets/SecretServiceKey.h"

#include <libsecret/secret.h>
#include <openssl/crypto.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// How long one look-up or store may take, connecting to the bus included, before it counts as no answer.
constexpr std::chrono::seconds kServiceBound{8};

// The schema is a function-local static, built on the first call, so the pointer handed out stays
// valid for every later call; the null-named attribute ends the attribute list and the trailing
// nulls fill the reserved fields.
const SecretSchema* KeySchema()
{
    static const SecretSchema schema = {
        "org.quillon.SecretKey",
        SECRET_SCHEMA_NONE,
        {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// A cancellable that a watchdog thread cancels once the bound has passed, so that no D-Bus wait outlives it.
class BoundedCancellable
{
public:
    // Members start in declaration order, so the watchdog thread starts only after the mutex,
    // condition variable and m_done it uses exist; moving m_watchdog above them would start the
    // thread on unbuilt state.
    BoundedCancellable() : m_cancellable(g_cancellable_new()), m_watchdog([this] { watch(); }) {}
    // Setting m_done under the lock and notifying wakes the watchdog before the bound, so a
    // finished call is not cancelled; the join must come before the unref because the thread may
    // still be calling g_cancellable_cancel.
    ~BoundedCancellable()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_watchdog.join();
        g_object_unref(m_cancellable);
    }
    BoundedCancellable(const BoundedCancellable&) = delete;
    BoundedCancellable& operator=(const BoundedCancellable&) = delete;
    GCancellable* get() const { return m_cancellable; }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // With the predicate, wait_for returns false only when the bound ran out with m_done still
        // false; spurious wake-ups are checked again and do not cancel.
        if (!m_wake.wait_for(lock, kServiceBound, [this] { return m_done; }))
            g_cancellable_cancel(m_cancellable);
    }

    GCancellable* m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watchdog;
};

// The session bus and the Secret Service proxy on it, for one operation. The bus is tried only when the session
// names one (never started or guessed), and losing it does not end the program.
class ServiceSession
{
public:
    // Returns with both members null when the address variable is unset or empty, so no bus is
    // started; failures pass no error out and simply leave a member null, which service() reports.
    explicit ServiceSession(GCancellable* cancellable)
    {
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!address || !*address)
            return;
        m_connection = g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, nullptr);
        if (!m_connection)
            return;
        // A connection from g_bus_get_sync would otherwise end the process when the bus closes.
        g_dbus_connection_set_exit_on_close(m_connection, FALSE);
        m_service = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_NONE, cancellable, nullptr);
    }
    // The service is released before the connection it runs on, each only when it was obtained.
    ~ServiceSession()
    {
        if (m_service)
            g_object_unref(m_service);
        if (m_connection)
            g_object_unref(m_connection);
    }
    ServiceSession(const ServiceSession&) = delete;
    ServiceSession& operator=(const ServiceSession&) = delete;
    SecretService* service() const { return m_service; }

private:
    GDBusConnection* m_connection = nullptr;
    SecretService* m_service = nullptr;
};

class PurposeAttributes
{
public:
    // The table owns copies of both key and value (g_free on removal); g_strndup copies at most
    // purpose.size() bytes and terminates them. The temporaries built in the calls below live to
    // the end of the full expression, so the table outlives the synchronous call.
    explicit PurposeAttributes(const QByteArray& purpose)
        : m_table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free))
    {
        g_hash_table_insert(m_table, g_strdup("purpose"), g_strndup(purpose.constData(), purpose.size()));
    }
    ~PurposeAttributes() { g_hash_table_unref(m_table); }
    PurposeAttributes(const PurposeAttributes&) = delete;
    PurposeAttributes& operator=(const PurposeAttributes&) = delete;
    GHashTable* get() const { return m_table; }

private:
    GHashTable* m_table;
};

// True only when the text is valid Base64 that decodes to exactly key.size() bytes (32, for
// example from 44 characters with one '=' of padding); otherwise key is left untouched. Both
// buffers are wiped on either outcome.
bool Decode(const char* text, gsize length, SecretKey& key)
{
    QByteArray encoded(text, static_cast<qsizetype>(length));
    auto result = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    OPENSSL_cleanse(encoded.data(), static_cast<size_t>(encoded.size()));
    QByteArray& decoded = result.decoded;
    const bool wellFormed = result && decoded.size() == static_cast<qsizetype>(key.size());
    if (wellFormed)
        std::memcpy(key.data(), decoded.constData(), key.size());
    OPENSSL_cleanse(decoded.data(), static_cast<size_t>(decoded.size()));
    return wellFormed;
}

}  // namespace

// The answer starts as Unusable and stays so without a service, on an error or on a malformed
// entry; NotStored is given only for an answered look-up without an item, and key stays all zero
// unless Found.
ServiceKeyLookup LookUpServiceKey(const QByteArray& purpose)
{
    ServiceKeyLookup lookup;
    BoundedCancellable bound;
    ServiceSession session(bound.get());
    if (!session.service())
        return lookup;
    GError* error = nullptr;
    SecretValue* value = secret_service_lookup_sync(session.service(), KeySchema(), PurposeAttributes(purpose).get(),
                                                    bound.get(), &error);
    // The error is checked before the value because a failed or cancelled look-up also gives a
    // null value; the other order would report NotStored after a time-out.
    if (error) {
        g_error_free(error);
        return lookup;
    }
    if (!value) {
        lookup.answer = ServiceKeyAnswer::NotStored;
        return lookup;
    }
    gsize length = 0;
    const gchar* text = secret_value_get(value, &length);
    if (Decode(text, length, lookup.key))
        lookup.answer = ServiceKeyAnswer::Found;
    secret_value_unref(value);
    return lookup;
}

// False covers every failure: no session bus, no service, a time-out or a refusal, since no error
// is collected. fromRawData lets toBase64 read the key bytes in place, and the encoded text is
// wiped as soon as the SecretValue has been made from it.
bool StoreServiceKey(const QByteArray& purpose, const SecretKey& key)
{
    BoundedCancellable bound;
    ServiceSession session(bound.get());
    if (!session.service())
        return false;
    QByteArray encoded =
        QByteArray::fromRawData(reinterpret_cast<const char*>(key.data()), static_cast<qsizetype>(key.size()))
            .toBase64();
    SecretValue* value = secret_value_new(encoded.constData(), encoded.size(), "text/plain");
    OPENSSL_cleanse(encoded.data(), static_cast<size_t>(encoded.size()));
    const QByteArray label = QByteArrayLiteral("Quillon: key for ") + purpose;
    const bool stored = secret_service_store_sync(session.service(), KeySchema(), PurposeAttributes(purpose).get(),
                                                  SECRET_COLLECTION_DEFAULT, label.constData(), value, bound.get(),
                                                  nullptr);
    secret_value_unref(value);
    return stored;
}

}  // namespace platform
