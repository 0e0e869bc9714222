/*
 * Maps a report column's format to the screens' one and lets ui::formatValue write the text; a
 * format with no case of its own prints as text.
 */
#include "reports/ValueFormat.h"

#include "ui/Formats.h"

namespace reports {

namespace {
ui::Format screenFormat(Format format) {
    switch (format) {
    case Format::Number:
        return ui::Format::Number;
    case Format::Money:
        return ui::Format::Money;
    case Format::Date:
        return ui::Format::Date;
    case Format::Text:
        break;
    }
    return ui::Format::Text;
}
} // namespace

QString formatValue(const QVariant& value, Format format) {
    return ui::formatValue(value, screenFormat(format));
}

} // namespace reports
