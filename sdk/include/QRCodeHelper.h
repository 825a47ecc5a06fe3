#pragma once
// QR code images of the meeting library.

class CQRCodeHelper {
public:
    // Writes the QR image of text (NUL-terminated UTF-8) as a BMP file at
    // filePath. False when the text cannot be encoded or the file not written.
    static bool GenerateQR(const char* text, const char* filePath);
};
