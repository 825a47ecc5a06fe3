#pragma once
// Static helpers used across the client.

#include <string>

class QGlobalFunc {
public:
    // True while the light skin is active (the chat application started us).
    static bool m_bIsNewSkin;
    // Chooses the skin once at start-up and tells the screen module.
    static void SetNewSkin(bool bNewSkin);
};

std::string base64_encode(unsigned char const* bytes_to_encode, unsigned int in_len);
std::string base64_decode(std::string const& encoded_string);
