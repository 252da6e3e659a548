/*
 * Encrypts and decrypts small secrets with AES-256-GCM, using the key that key() finds in the
 * Secret Service or else in the key file. seal packs a version byte, a fresh random nonce, the
 * cipher text and the tag into one buffer. open checks the length and version, then decrypts and
 * verifies the tag. The purpose is authenticated data, so it must match on both sides, and
 * KeyGuard wipes every key copy when it leaves scope.
 */
#include "platform/secrets/SecretBox.h"

#include "platform/secrets/SecretServiceKey.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <utility>

namespace platform {
namespace {

constexpr char kSealVersion = 1;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Wipes the key when it goes out of scope.
struct KeyGuard
{
    SecretKey& key;
    ~KeyGuard() { OPENSSL_cleanse(key.data(), key.size()); }
};

const unsigned char* Bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

bool StartCipher(EVP_CIPHER_CTX* context, bool encrypt, const SecretKey& key, const unsigned char* nonce,
                 const QByteArray& purpose)
{
    int ignored = 0;
    // The first init picks the cipher and direction. The IV length is set before the key and nonce
    // are given. The purpose is passed with a null output buffer, which makes it authenticated
    // data only.
    return EVP_CipherInit_ex(context, EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt ? 1 : 0) == 1
        && EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_CipherInit_ex(context, nullptr, nullptr, key.data(), nonce, encrypt ? 1 : 0) == 1
        && EVP_CipherUpdate(context, nullptr, &ignored, Bytes(purpose), static_cast<int>(purpose.size())) == 1;
}

}  // namespace

SecretBox::SecretBox(QString keyFile, QByteArray purpose)
    : m_keyFile(std::move(keyFile)), m_purpose(std::move(purpose))
{
}

// The service's key when it holds one. When it answers without one, a key in the file moves into it (the file is
// removed only once the service gives the same key back) and a new key is made there; the file serves only when
// the service does not answer or does not take the key.
std::optional<SecretKey> SecretBox::key(bool create) const
{
    const ServiceKeyLookup lookup = LookUpServiceKey(m_purpose);
    if (lookup.answer == ServiceKeyAnswer::Found)
        return lookup.key;
    // Moving a key into the service is tried only when the service answers without one; a service
    // that does not answer skips straight to the file.
    if (lookup.answer == ServiceKeyAnswer::NotStored) {
        auto candidate = ReadSecretKey(m_keyFile);
        const bool fromFile = candidate.has_value();
        // A new key is generated here only with create; without it, open reports no key rather
        // than making one.
        if (!candidate && create) {
            candidate.emplace();
            if (RAND_bytes(candidate->data(), static_cast<int>(candidate->size())) != 1)
                return std::nullopt;
        }
        if (!candidate)
            return std::nullopt;
        KeyGuard guard{*candidate};
        // The key is read back after storing, and the file is removed only when the service
        // returns exactly the file's key. If storing or the read-back fails, control falls through
        // to the file.
        if (StoreServiceKey(m_purpose, *candidate)) {
            const ServiceKeyLookup stored = LookUpServiceKey(m_purpose);
            if (stored.answer == ServiceKeyAnswer::Found) {
                if (fromFile && stored.key == *candidate)
                    RemoveSecretKeyFile(m_keyFile);
                return stored.key;
            }
        }
    }
    return create ? ReadOrCreateSecretKey(m_keyFile) : ReadSecretKey(m_keyFile);
}

std::optional<QByteArray> SecretBox::seal(const QByteArray& plain) const
{
    auto key = this->key(true);
    if (!key)
        return std::nullopt;
    KeyGuard guard{*key};
    // Example: a 10-byte plain text seals to 1 + 12 + 10 + 16 = 39 bytes.
    QByteArray sealed(1 + kNonceSize + plain.size() + kTagSize, '\0');
    sealed[0] = kSealVersion;
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data() + 1);
    auto* cipherText = nonce + kNonceSize;
    CipherContext context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    if (!context || RAND_bytes(nonce, kNonceSize) != 1 || !StartCipher(context.get(), true, *key, nonce, m_purpose)
        || EVP_CipherUpdate(context.get(), cipherText, &written, Bytes(plain), static_cast<int>(plain.size())) != 1
        || EVP_CipherFinal_ex(context.get(), cipherText + written, &finalWritten) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipherText + plain.size()) != 1)
        return std::nullopt;
    return sealed;
}

std::optional<QByteArray> SecretBox::open(const QByteArray& sealed) const
{
    if (sealed.size() < 1 + kNonceSize + kTagSize || sealed[0] != kSealVersion)
        return std::nullopt;
    auto key = this->key(false);
    if (!key)
        return std::nullopt;
    KeyGuard guard{*key};
    // The length check above keeps textSize from going negative; an empty cipher text is allowed.
    const int textSize = static_cast<int>(sealed.size()) - 1 - kNonceSize - kTagSize;
    const auto* nonce = Bytes(sealed) + 1;
    const auto* cipherText = nonce + kNonceSize;
    QByteArray tag = sealed.right(kTagSize);
    QByteArray plain(textSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    CipherContext context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    if (!context || !StartCipher(context.get(), false, *key, nonce, m_purpose)
        || EVP_CipherUpdate(context.get(), out, &written, cipherText, textSize) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1
        || EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        // The bytes decrypted so far are wiped before failing, so no unverified plain text stays
        // in memory.
        OPENSSL_cleanse(plain.data(), static_cast<size_t>(plain.size()));
        return std::nullopt;
    }
    return plain;
}

}  // namespace platform
