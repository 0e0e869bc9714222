/*
 * Turns eight pasted columns of text into customer records, or into one message naming the first
 * line and box at fault. checkTransfer() drives the work: it splits the boxes into lines, lets the
 * name box decide how many customers there are, normalises each line's values and then tests them
 * against the character set and the column lengths in the schema. The first fault ends the run and
 * drops the records gathered so far, so a result carries either records or an error. Nothing is
 * stored here and no state is kept between calls.
 */
#include "customers/TransferRules.h"

#include "db/Win1254.h"
#include "schema/Schema.h"
#include "ui/TextRules.h"

#include <algorithm>

namespace customers {

namespace {

// The stored columns of each box's value (the transfer fills the earlier layout's address columns
// and the card's own, so the shortest decides).
QStringList columnsOf(TransferBox box) {
    switch (box) {
    case TransferBox::FullName:
        return {QStringLiteral("ADI"), QStringLiteral("SOYADI")};
    case TransferBox::Group:
        // The group name is measured against its own table in limitOf().
        return {};
    case TransferBox::Mobile:
        return {QStringLiteral("EVCEP")};
    case TransferBox::BirthDate:
        // A date is parsed, not measured, so no text length applies.
        return {};
    case TransferBox::Email:
        return {QStringLiteral("E_MAIL")};
    case TransferBox::District:
        return {QStringLiteral("ILCESI"), QStringLiteral("EVILCE")};
    case TransferBox::Province:
        return {QStringLiteral("ILI"), QStringLiteral("EVIL")};
    case TransferBox::Address:
        return {QStringLiteral("ADRESI"), QStringLiteral("EVADRESI")};
    }
    return {};
}

// Gives 0 when the schema lacks the table or the column; limitOf() and checkTransfer() read 0 as
// "no known limit".
int lengthOf(const QString& table, const QString& column) {
    const schema::Table* t = schema::findTable(table);
    const schema::Column* c = t ? t->column(column) : nullptr;
    return c ? c->length : 0;
}

int limitOf(TransferBox box) {
    if (box == TransferBox::Group)
        return lengthOf(QStringLiteral("KURAGRUPTANIM"), QStringLiteral("KURAAD"));
    // Keeps the smallest positive length: columns of 30 and 20 give 20, and a column of unknown
    // length is skipped instead of forcing the limit to 0. For the full name, first name and
    // surname therefore share the shorter of their two limits.
    int limit = 0;
    for (const QString& column : columnsOf(box)) {
        const int n = lengthOf(QStringLiteral("KART"), column);
        if (n > 0 && (limit == 0 || n < limit))
            limit = n;
    }
    return limit;
}

// "A\r\nB\r\n" gives "A", "B" and a last empty line. An empty text gives one empty line, not none,
// so a blank optional box still satisfies a single name line.
QStringList linesOf(const QString& text) {
    // Text copied from a file saved as UTF-8 "with BOM" starts with the mark; it is no part of the data.
    const QChar byteOrderMark(0xFEFF);
    QStringList lines = (text.startsWith(byteOrderMark) ? text.mid(1) : text).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

// A refused character as the message names it: its code, and the character itself when it can be seen
// (a zero-width space or a control character would read as nothing between the quotes).
QString characterName(const QString& bad) {
    // A character beyond U+FFFF arrives as two QChars and is joined into one code. The text must
    // not be empty, since its first unit is read unconditionally.
    const char32_t code =
        bad.size() == 2 ? QChar::surrogateToUcs4(bad.at(0), bad.at(1)) : bad.at(0).unicode();
    const QString number = QString::asprintf("U+%04X", unsigned(code));
    // A combining mark would be drawn onto the quotation mark before it, so it is reported by its
    // code alone.
    const bool visible = QChar::isPrint(code) && !QChar::isSpace(code) &&
                         QChar::category(code) != QChar::Mark_NonSpacing &&
                         QChar::category(code) != QChar::Mark_Enclosing;
    return visible ? QStringLiteral("\"%1\" (%2)").arg(bad, number)
                   : QStringLiteral("görünmeyen %1").arg(number);
}

QString lineError(int line, TransferBox box, const QString& fault) {
    // Caption and fault are filled in by one call, so a "%1" inside pasted text that the fault
    // quotes is not taken for a placeholder.
    return QStringLiteral("%1. satır, \"%2\" kutusu: %3\nHiçbir kayıt aktarılmadı.")
        .arg(line)
        .arg(boxCaption(box), fault);
}

} // namespace

QString boxCaption(TransferBox box) {
    switch (box) {
    case TransferBox::FullName:
        return QStringLiteral("Adı Soyadı");
    case TransferBox::Group:
        return QStringLiteral("Grubu");
    case TransferBox::Mobile:
        return QStringLiteral("Cep Tel");
    case TransferBox::BirthDate:
        return QStringLiteral("Doğum Tarihi");
    case TransferBox::Email:
        return QStringLiteral("E-Mail");
    case TransferBox::District:
        return QStringLiteral("İlçe");
    case TransferBox::Province:
        return QStringLiteral("İl");
    case TransferBox::Address:
        return QStringLiteral("Adres");
    }
    return {};
}

// checkTransfer() reads the values by their position in this list (0 the name, 3 the birth date),
// so a change of order must be made there as well.
QList<TransferBox> transferBoxes() {
    return {TransferBox::FullName, TransferBox::Group,    TransferBox::Mobile,   TransferBox::BirthDate,
            TransferBox::Email,    TransferBox::District, TransferBox::Province, TransferBox::Address};
}

// The reference points into this object and is valid only as long as it lives.
const QString& TransferInput::text(TransferBox box) const {
    switch (box) {
    case TransferBox::FullName:
        return fullNames;
    case TransferBox::Group:
        return groups;
    case TransferBox::Mobile:
        return mobiles;
    case TransferBox::BirthDate:
        return birthDates;
    case TransferBox::Email:
        return emails;
    case TransferBox::District:
        return districts;
    case TransferBox::Province:
        return provinces;
    case TransferBox::Address:
        return addresses;
    }
    return fullNames;
}

// Expects a trimmed line: a leading blank would be taken as the separator and leave a first name
// of one blank. "ALİ CAN KAYA" splits at index 3 into "ALİ " and "CAN KAYA".
std::pair<QString, QString> splitFullName(const QString& line) {
    const QString raised = ui::upperTurkish(line);
    const auto space = std::find_if(raised.cbegin(), raised.cend(), [](QChar c) { return c.isSpace(); });
    if (space == raised.cend())
        return {QString(), raised};
    const qsizetype at = space - raised.cbegin();
    // Whatever white space separated the words (a tab from a spreadsheet, several blanks), the stored
    // first name ends with one blank and the surname's words stand one blank apart.
    return {raised.left(at) + QLatin1Char(' '), raised.mid(at).simplified()};
}

// Only one zero goes: "0555" becomes "555", and "00555" becomes "0555".
QString transferMobile(const QString& line) {
    return line.startsWith(QLatin1Char('0')) ? line.mid(1) : line;
}

// Writes to date only on success. 31.02.1980 has the right shape but is no calendar day, so both
// formats refuse it.
bool parseTransferDate(const QString& text, QDate* date) {
    for (const QString& format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy")}) {
        const QDate d = QDate::fromString(text, format);
        if (d.isValid()) {
            *date = d;
            return true;
        }
    }
    return false;
}

TransferCheck checkTransfer(const TransferInput& input) {
    TransferCheck check;
    QList<QStringList> boxes;
    for (TransferBox box : transferBoxes())
        boxes.append(linesOf(input.text(box)));
    QStringList& names = boxes[0];
    // A final line break in the name box must not count as a customer. Blank lines between names
    // stay and are refused below. As names refers to boxes[0], the shortened list is also the one
    // the loop reads.
    while (!names.isEmpty() && names.last().trimmed().isEmpty())
        names.removeLast();
    if (names.isEmpty()) {
        // The fault belongs to the whole box, so check.line stays 0.
        check.error =
            QStringLiteral("\"%1\" kutusunda aktarılacak satır yok.").arg(boxCaption(TransferBox::FullName));
        return check;
    }

    const QList<TransferBox> order = transferBoxes();
    for (int i = 0; i < names.size(); ++i) {
        const int line = i + 1;
        // Clearing the records keeps a caller from storing the customers before the faulty line.
        // Each use is followed by a return, so the first fault is the one reported.
        auto fail = [&](TransferBox box, const QString& fault) {
            check.records.clear();
            check.line = line;
            check.error = lineError(line, box, fault);
        };
        QStringList values;
        for (int b = 0; b < order.size(); ++b) {
            if (i >= boxes.at(b).size()) {
                fail(order.at(b),
                     QStringLiteral("satır eksik. Her kutuda \"%1\" kutusu kadar satır olmalıdır.")
                         .arg(boxCaption(TransferBox::FullName)));
                return check;
            }
            values.append(boxes.at(b).at(i).trimmed());
        }

        TransferRecord r;
        if (values.at(0).isEmpty()) {
            fail(TransferBox::FullName, QStringLiteral("ad soyad boş."));
            return check;
        }
        std::tie(r.name, r.surname) = splitFullName(values.at(0));
        r.group = ui::upperTurkish(values.at(1));
        r.mobile = transferMobile(values.at(2));
        // An empty line skips the parser and leaves the birth date null.
        if (!values.at(3).isEmpty() && !parseTransferDate(values.at(3), &r.birthDate)) {
            fail(TransferBox::BirthDate,
                 QStringLiteral("\"%1\" geçerli bir tarih değil (gg.aa.yyyy yazınız).").arg(values.at(3)));
            return check;
        }
        r.email = values.at(4);
        r.district = values.at(5);
        r.province = values.at(6);
        r.address = ui::upperTurkish(values.at(7));

        // The normalised values are tested, since these are what the record carries: the blank
        // that ends a first name counts, so a limit of 20 leaves room for 19 letters before it.
        const QList<std::pair<TransferBox, QStringList>> stored = {
            {TransferBox::FullName, {r.name, r.surname}},
            {TransferBox::Group, {r.group}},
            {TransferBox::Mobile, {r.mobile}},
            {TransferBox::Email, {r.email}},
            {TransferBox::District, {r.district}},
            {TransferBox::Province, {r.province}},
            {TransferBox::Address, {r.address}},
        };
        for (const auto& [box, texts] : stored) {
            const int limit = limitOf(box);
            for (const QString& text : texts) {
                QString bad;
                // Tested before the length: characters of this set take one QChar each, so
                // text.size() below is a true character count.
                if (!db::fitsWin1254(text, &bad)) {
                    fail(box,
                         QStringLiteral("%1 karakteri Türkçe karakter setinde yok.").arg(characterName(bad)));
                    return check;
                }
                // A value exactly as long as the limit passes.
                if (limit > 0 && text.size() > limit) {
                    fail(box, QStringLiteral("en fazla %1 karakter olabilir; bu satırda %2 karakter var.")
                                  .arg(limit)
                                  .arg(text.size()));
                    return check;
                }
            }
        }
        check.records.append(r);
    }
    // Reached only when every name line was accepted, so there is one record per name line, in the
    // same order.
    return check;
}

} // namespace customers
