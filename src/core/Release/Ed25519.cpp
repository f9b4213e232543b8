/*
 * Verifies and makes Ed25519 signatures, derives public keys and reads PEM keys by calling
 * libcrypto through a table of function pointers. crypto() fills the table once for the whole
 * process, and its pointers may be null when `loaded` is false. Raw private keys become OpenSSL
 * keys in privateKeyOf, which signing and public key derivation share. The unique_ptr deleters
 * hand keys and contexts back to the same library.
 */
#include "core/Release/Ed25519.h"

#include "core/Log.h"

#include <QLibrary>
#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace brindlet {
namespace {

// libcrypto is loaded with the first signature checked or made: the application checks one only
// when an update arrives, and the library's twenty thousand relocations would cost every start.
// clang-format off
#define BRINDLET_CRYPTO_FUNCTIONS(X)                                                           \
    X(BIO_new_mem_buf) X(BIO_free) X(PEM_read_bio_PrivateKey)                                  \
    X(EVP_MD_CTX_new) X(EVP_MD_CTX_free) X(EVP_PKEY_free) X(EVP_PKEY_get_id)                   \
    X(EVP_DigestSign) X(EVP_DigestSignInit) X(EVP_DigestVerify) X(EVP_DigestVerifyInit)        \
    X(EVP_PKEY_new_raw_private_key) X(EVP_PKEY_new_raw_public_key)                             \
    X(EVP_PKEY_get_raw_private_key) X(EVP_PKEY_get_raw_public_key)
// clang-format on

struct Crypto {
// decltype takes the signature from the OpenSSL header without evaluating the name, so this
// creates no link dependency on libcrypto.
#define BRINDLET_CRYPTO_MEMBER(name) decltype(&::name) name = nullptr;
    BRINDLET_CRYPTO_FUNCTIONS(BRINDLET_CRYPTO_MEMBER)
#undef BRINDLET_CRYPTO_MEMBER
    bool loaded = false;
};

// The library's functions; with `loaded` false (logged) when it or one of them is missing.
const Crypto& crypto() {
    // A function-local static is initialized once even when threads race for it. A failed load is
    // kept as well, so it is logged once and not tried again.
    static const Crypto functions = [] {
        Crypto found;
        QLibrary library(QStringLiteral("crypto"), 3);
        // The pointers outlive this local QLibrary, so the library has to stay mapped after it is
        // gone.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        bool complete = library.load();
#define BRINDLET_CRYPTO_RESOLVE(name)                                                                        \
    found.name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                                \
    complete = complete && found.name;
        // One lookup per listed name. A single missing symbol leaves `complete` false, though the
        // names after it are still looked up.
        BRINDLET_CRYPTO_FUNCTIONS(BRINDLET_CRYPTO_RESOLVE)
#undef BRINDLET_CRYPTO_RESOLVE
        found.loaded = complete;
        if (!complete)
            qCCritical(Log::app()).noquote() << "Signatures cannot be checked:" << library.errorString();
        return found;
    }();
    return functions;
}

// unique_ptr skips its deleter for a null pointer, so an empty Key never calls into the table.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { crypto().EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { crypto().EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

const unsigned char* bytes(QByteArrayView view) {
    return reinterpret_cast<const unsigned char*>(view.data());
}

// An empty Key stands for a wrong size, a library that did not load or a key OpenSSL refused. The
// size and `loaded` are tested before the pointer is called.
Key privateKeyOf(QByteArrayView privateKey) {
    if (privateKey.size() != Ed25519::keySize || !crypto().loaded)
        return {};
    return Key(crypto().EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, bytes(privateKey),
                                                     privateKey.size()));
}

} // namespace

// The sizes are checked first because OpenSSL is handed bare pointers with lengths. An empty
// message is not turned away here.
bool Ed25519::verify(QByteArrayView signature, QByteArrayView message, QByteArrayView publicKey) {
    if (publicKey.size() != keySize || signature.size() != signatureSize || !crypto().loaded)
        return false;
    const Key key(
        crypto().EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey), publicKey.size()));
    const Context context(crypto().EVP_MD_CTX_new());
    // The digest argument is null because Ed25519 does its own hashing; OpenSSL refuses a separate
    // digest for such a key.
    if (!key || !context ||
        crypto().EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Compared with 1 because OpenSSL may report errors as negative numbers, which would pass as
    // true in a plain test.
    return crypto().EVP_DigestVerify(context.get(), bytes(signature), signature.size(), bytes(message),
                                     message.size()) == 1;
}

std::optional<QByteArray> Ed25519::sign(QByteArrayView message, QByteArrayView privateKey) {
    const Key key = privateKeyOf(privateKey);
    const Context context(crypto().EVP_MD_CTX_new());
    if (!key || !context ||
        crypto().EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return std::nullopt;
    // The buffer starts uninitialized, so it is returned only after OpenSSL reports success and
    // all 64 bytes written.
    QByteArray signature(signatureSize, Qt::Uninitialized);
    // Goes in as the room in the buffer and comes out as the number of bytes written.
    size_t length = signature.size();
    if (crypto().EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                                bytes(message), message.size()) != 1 ||
        length != size_t(signatureSize))
        return std::nullopt;
    return signature;
}

// The public key is computed from the private one, so a caller needs to keep just the private key.
std::optional<QByteArray> Ed25519::publicKey(QByteArrayView privateKey) {
    const Key key = privateKeyOf(privateKey);
    if (!key)
        return std::nullopt;
    QByteArray raw(keySize, Qt::Uninitialized);
    size_t length = raw.size();
    if (crypto().EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()),
                                             &length) != 1 ||
        length != size_t(keySize))
        return std::nullopt;
    return raw;
}

std::optional<QByteArray> Ed25519::privateKeyFromPEM(QByteArrayView pem) {
    if (!crypto().loaded)
        return std::nullopt;
    // The BIO reads the caller's bytes in place without copying them. Its deleter is the loaded
    // function pointer, so it is passed in as a value.
    std::unique_ptr<BIO, decltype(crypto().BIO_free)> bio(
        crypto().BIO_new_mem_buf(pem.data(), int(pem.size())), crypto().BIO_free);
    // No passphrase callback: an encrypted key fails instead of prompting.
    const Key key(bio ? crypto().PEM_read_bio_PrivateKey(
                            bio.get(), nullptr, [](char*, int, int, void*) { return 0; }, nullptr)
                      : nullptr);
    // PEM can hold other kinds of key. The length test below would not catch them all: an X25519
    // key is 32 bytes too.
    if (!key || crypto().EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return std::nullopt;
    QByteArray raw(keySize, Qt::Uninitialized);
    size_t length = raw.size();
    if (crypto().EVP_PKEY_get_raw_private_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()),
                                              &length) != 1 ||
        length != size_t(keySize))
        return std::nullopt;
    return raw;
}

} // namespace brindlet
