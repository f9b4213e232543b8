#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace brindlet {

// Ed25519 signatures through OpenSSL. Keys are raw: 32 bytes each.
struct Ed25519 {
    static constexpr qsizetype keySize = 32;
    static constexpr qsizetype signatureSize = 64;

    static bool verify(QByteArrayView signature, QByteArrayView message, QByteArrayView publicKey);
    // Nothing when the private key is not a usable raw key.
    static std::optional<QByteArray> sign(QByteArrayView message, QByteArrayView privateKey);
    static std::optional<QByteArray> publicKey(QByteArrayView privateKey);
    // The raw private key of a PEM (PKCS #8) Ed25519 key, as `openssl genpkey` writes it.
    static std::optional<QByteArray> privateKeyFromPEM(QByteArrayView pem);
};

} // namespace brindlet
