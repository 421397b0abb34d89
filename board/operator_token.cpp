// The operator's token, as its hash.
#include "board/operator_token.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>

static unsigned char tokenHash[EVP_MAX_MD_SIZE];
static unsigned int tokenHashLength;

static bool Sha256(const std::string& text, unsigned char out[EVP_MAX_MD_SIZE],
                   unsigned int* length)
{
    return EVP_Digest(text.data(), text.size(), out, length, EVP_sha256(), nullptr) == 1;
}

bool LoadOperatorToken(const std::string& path, std::string* error)
{
    FILE* in = fopen(path.c_str(), "rb");
    if (!in) {
        *error = "cannot read the token file " + path + ": " + strerror(errno);
        return false;
    }
    char line[512];
    bool read = fgets(line, sizeof line, in) != nullptr;
    fclose(in);
    std::string token = read ? line : "";
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r'))
        token.pop_back();
    if (token.size() < 16) {
        *error = "the token file " + path + " holds no token of 16 characters or more";
        return false;
    }
    bool ok = Sha256(token, tokenHash, &tokenHashLength);
    OPENSSL_cleanse(&token[0], token.size());
    OPENSSL_cleanse(line, sizeof line);
    if (!ok)
        *error = "cannot hash the token";
    return ok;
}

bool IsOperator(const std::string& authorization)
{
    static const char scheme[] = "Bearer ";
    if (tokenHashLength == 0 || authorization.compare(0, sizeof scheme - 1, scheme) != 0)
        return false;
    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned int length;
    if (!Sha256(authorization.substr(sizeof scheme - 1), hash, &length) ||
        length != tokenHashLength)
        return false;
    return CRYPTO_memcmp(hash, tokenHash, length) == 0;
}
