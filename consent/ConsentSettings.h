#pragma once
#include <QString>

class Settings;

// The installation's consent settings, kept in the settings file beside the others.
namespace consent {

inline constexpr const char* kUnknownIncludedKey = "izin/bilinmiyor_dahil"; // "true" / "false"
inline constexpr const char* kRefusalTextKey = "izin/ret_metni";
inline constexpr const char* kHealthFormVersionKey = "izin/saglik_form_surumu";
inline constexpr const char* kRetentionKey = "izin/saklama_suresi";

// Whether customers whose state is "Bilinmiyor" enter commercial work lists; not unless set.
bool unknownIncluded(const Settings& s);
void setUnknownIncluded(Settings& s, bool included);
// The refusal instructions appended to every commercial SMS and e-mail.
QString refusalText(const Settings& s);
QString defaultRefusalText();
// The version of the explicit-consent form in use, printed on the form and recorded with a consent.
QString healthFormVersion(const Settings& s);
// How long the centre keeps the data, as printed in the information notice.
QString retentionPeriod(const Settings& s);

} // namespace consent
