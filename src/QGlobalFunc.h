#pragma once
// Static helpers used across the client: pictures and widgets, the join name
// and device choice, the meeting assistant's groups, display formats, random
// values, and a few text rules. Main thread unless said otherwise.

#include "ZelAssistantHelper.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

class QAbstractScrollArea;
class QFont;
class QFrame;
class QImage;
class QPainter;
class QPixmap;
class QWidget;

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

class QGlobalFunc {
public:
    // True while the light skin is active (the chat application started us).
    static bool m_bIsNewSkin;
    // Chooses the skin once at start-up and tells the screen module.
    static void SetNewSkin(bool bNewSkin);

    // ---- Pictures ----
    // Scale by the application's device pixel ratio (read once per kind).
    // An image at ratio 1 is left alone; a pixmap is always rescaled.
    static void ScaledImageByDevRatio(QImage& img);
    static void ScaledPixmapByDevRatio(QPixmap& pixMap);
    // Renders the SVG at twice the asked size, then scales by the pixel
    // ratio; bChangeColor recolours it with the palette's OK-button hover
    // colour. dRatio is not used. A resource that cannot be loaded leaves a
    // null image / pixmap.
    static void GetSvgImage(const QString& qstrPath, int iWidth, int iHeight, QImage& img,
                            bool bChangeColor = false, double dRatio = 1.0);
    static void GetSvgPixImage(const QString& qstrPath, int iWidth, int iHeight, QPixmap& pixMap);
    // Loads the picture at its own size (width and height are not used) and
    // multiplies every pixel's alpha by iAlpha / 255.
    static void GetSvgAlphaImage(const QString& qstrPath, int iWidth, int iHeight, QImage& img, int iAlpha);
    // Every visible pixel takes the colour, keeping its own alpha.
    static void ChangeImageColor(QImage& img, const QColor& color);
    // Alpha of every visible pixel times dFactor; factors <= 0 or >= 0.99 change nothing.
    static void ChangeImgApha(QImage& img, double dFactor);
    // Round avatar on bkColor at twice the size, then scaled by the pixel ratio.
    static void GetHeadImage(int iWidth, int iHeight, QImage& img, const QColor& bkColor);
    // Pixels outside the circle of radius min(w, h) / 2 around (r, r) become transparent.
    static void makeCircleImage(QImage& img);

    // ---- Avatars from the network ----
    // Avatars are small: a download past kMaxHeadImageBytes or taking longer
    // than kMaxHeadImageMs is cut off, a picture with a side past
    // kMaxHeadImageSide is not decoded.
    static constexpr qint64 kMaxHeadImageBytes = 2 * 1024 * 1024;
    static constexpr int kMaxHeadImageMs = 15000;
    static constexpr int kMaxHeadImageSide = 4096;
    // Aborts the reply once it has received more than kMaxHeadImageBytes,
    // or when it has not finished after ms.
    static void LimitHeadImageDownload(QNetworkReply* pReply, int ms = kMaxHeadImageMs);
    // Starts the download of an avatar from a peer's address, limited as
    // above; only http and https are fetched (a file: or other address
    // would read what the peer names), and only from a host off this
    // computer and its link (AvatarAddress). Once the host is resolved and
    // allowed, started gets the reply, on context's thread; any other
    // address is logged with road and started is not called.
    static void FetchHeadImage(QNetworkAccessManager& net, const QString& qstrUrl, const char* road, QObject* context,
                               const std::function<void(QNetworkReply*)>& started);
    // The reply's picture; null when the download was cut off or failed, or
    // the bytes are no picture or too large a one.
    static QImage ReadHeadImage(QNetworkReply* pReply);
    // The picture of the bytes, null when they are too many, no picture, or
    // too large a picture.
    static QImage DecodeHeadImage(const QByteArray& bytes);

    // ---- Widgets ----
    // The size, doubled on a 4K screen.
    static int RealSize(int iSize);
    // Enlarges the window by a shadow margin of 16 (32 on 4K) on every side and
    // puts a rounded frame with a drop shadow behind pContent. Null (nothing
    // done) without a window or with bEnable false.
    static QFrame* AddShadow(QWidget* pWindow, QWidget* pContent, int iRadius, bool bWhite, bool bEnable,
                             bool bShort);
    // Fills the widget's rectangle inset by iShadowWidth (white or color) and
    // paints a fading shadow ring per pixel of the inset around it.
    static void PaintShadow(QWidget* pWidget, QPainter& painter, int iShadowWidth, int iRadius, bool bWhite,
                            const QColor& color);
    // Centres the widget on the visible meeting room, main or log-in window,
    // else on the screen area of the meeting room.
    static void MakeWidgetToCenter(QWidget* pWidget);
    // For QPlainTextEdit / QTextEdit: drops the characters beyond iMaxLength
    // just before the cursor (what was typed or pasted last).
    static void SetTextEditMaxLength(QAbstractScrollArea* pEdit, int iMaxLength);

    // ---- Join name and devices ----
    // The name this user (or nobody signed in) last used to join, else the
    // account's nick name when signed in; may be empty.
    static QString GetJoinMeetingName();
    // Stores the join name on a short detached thread; per user (or nobody
    // signed in) the last call wins.
    static void SaveJoinMeetingName(const QString& qstrName);
    // Waits until every writer started so far has finished; false on time-out.
    static bool WaitJoinMeetingNameSaved(int iTimeoutMs = 5000);
    // Switches to the configured microphone / speaker (index 0 when none matches).
    static void InitCfgDevMic(bool bOpen);
    static void InitCfgDevSpeaker(bool bOpen);

    // ---- Meeting assistant ----
    static void InitAssistJoinParam(const std::string& strBusinessTag, const std::string& strGuid,
                                    const std::string& strUserId);
    static void AssistJoinGroup(const std::string& strGrpID, e_im_group groupType);
    static void AssistLeaveGroup(const std::string& strGrpID);
    // Pushes the subtitle language choice and joins / leaves the subtitle groups.
    static void CheckLanguageSettings();
    // Drops the assistant's audio link and connects it again 900 ms later.
    static void ReconnectAudioNmai();

    // ---- Misc ----
    static bool IsUseNetworkProxy();
    // Blanks removed, 6 to 12 characters grouped (3 3, 3 4, 4 4, 3 3 3, ...).
    static std::string GetFormatMeetingID(const std::string& strMeetingID);
    // Local date "yyyy年MM月dd日" / "yyyy-MM-dd" of milliseconds since the epoch.
    static QString formatDateStrFromMs(int64_t i64Ms);
    static QString formatDateStrFromMsLine(int64_t i64Ms);
    // n random decimal digits (meeting passwords); never logged in the clear.
    static QString GetRandomPassword(int iCount);
    // n random characters of A-Z, a-z, 0-9 (request and message ids).
    static QString randomString(int iCount);
    // Remembers today as the day the user chose to install the upgrade later.
    static void SaveIgnoreInstalTime();
    // Empties "<user data>/upgrades" (entries beginning with a dot stay).
    static void ClearUploadPkg();

    // ---- Text ----
    // Drops every UTF-16 surrogate, i.e. each character outside the BMP.
    static QString FilterEmojis(const QString& qstrText);
};

// ":/Image/skin2/" with the new skin, else ":/Image/".
QString ImagePath();

// ---- Text rules of the log-in, profile and display code ----
// "1" and ten decimal digits of any script (QChar::isDigit).
bool PhoneNumberCheck(const QString& qstrText);
// 3 to 30 UTF-8 bytes, none of / < > " or blank, not only white space.
bool NicknameCheck(const QString& qstrText);
// Invisible and General Punctuation characters removed, elided on the right to iWidth.
QString GetDisplayShortStr(const QString& qstrText, int iWidth, const QFont& font);
// Short name for an avatar: a leading emoji or keycap whole, else the hub's initials.
QString ConvertSurName(const QString& qstrName);
// True when the text holds a character outside the BMP (a UTF-16 surrogate).
bool HasSurrogate(const QString& qstrText);
// The text on one line: every line feed and carriage return becomes a blank.
QString OneLine(QString qstrText);
// A fixed-size text field of a library record: UTF-8, NUL-terminated when
// shorter than the field, never read past its end.
template <size_t N> QString FieldText(const char (&field)[N])
{
    return QString::fromUtf8(field, int(::strnlen(field, N)));
}

std::string base64_encode(unsigned char const* bytes_to_encode, unsigned int in_len);
std::string base64_decode(std::string const& encoded_string);
