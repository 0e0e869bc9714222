/*
 * Flattens trail entries into text lines for display. linesOf() copies the entry's common values
 * into each line, then fills column, before and after according to the kind of entry.
 * readableColumns() reuses it for packed values alone, and lineValues() must keep the order of
 * historyCaptions(), as the two are matched by position.
 */
#include "audit/HistoryLines.h"

namespace audit {

namespace {
QString shown(const ColumnChange& c, const QString& value) {
    if (c.blanked)
        return QStringLiteral("(anonimleştirildi)");
    return value;
}
} // namespace

QList<HistoryLine> linesOf(const HistoryEntry& e, const ColumnCaption& caption) {
    // Filled by position: the three empty values are column, before and after, so a new member of
    // HistoryLine must be added here in its place.
    const HistoryLine head{e.at, e.user, e.workstation, e.kind, e.table, e.key, e.customer, {}, {}, {}};
    QList<HistoryLine> out;
    if (e.kind == kindText(Kind::Read)) {
        HistoryLine l = head;
        l.column = QStringLiteral("Okunan Sayfa");
        l.after = e.page;
        return {l};
    }
    if (e.kind == kindText(Kind::Statement)) {
        HistoryLine l = head;
        l.column = QStringLiteral("Komut");
        l.before = QStringLiteral("%1 satır").arg(e.rows.toLongLong());
        l.after = e.statement;
        return {l};
    }
    for (const ColumnChange& c : e.columns) {
        HistoryLine l = head;
        l.column = caption ? caption(e.table, c.column) : c.column;
        // Secret is tested first, so neither value of such a column gets into a line, whatever its
        // other flags say.
        if (c.secret) {
            l.after = QStringLiteral("(parola değişti)");
        } else if (c.binary) {
            l.after = e.kind == kindText(Kind::Delete) ? QStringLiteral("(resim silindi)")
                                                       : QStringLiteral("(resim değişti)");
        } else {
            l.before = shown(c, c.before);
            l.after = shown(c, c.after);
        }
        out.append(l);
    }
    if (out.isEmpty())
        out.append(head);
    return out;
}

// The entry made here has columns but no kind or table, so a picture reads as changed even if it
// was deleted, and columns keep their raw names. The test for empty columns is needed because
// linesOf() returns one line even then, which would print as bare punctuation.
QString readableColumns(const QString& packed) {
    HistoryEntry e;
    e.columns = unpackColumns(packed);
    QStringList out;
    if (!e.columns.isEmpty())
        for (const HistoryLine& l : linesOf(e))
            out << QStringLiteral("%1: %2 → %3").arg(l.column, l.before, l.after);
    return out.join(QLatin1Char('\n'));
}

QStringList historyCaptions() {
    return {QStringLiteral("Zaman"),
            QStringLiteral("Kullanıcı"),
            QStringLiteral("İş İstasyonu"),
            QStringLiteral("İşlem"),
            QStringLiteral("Tablo"),
            QStringLiteral("Kayıt No"),
            QStringLiteral("Müşteri Kayıt No"),
            QStringLiteral("Alan"),
            QStringLiteral("Eski Değer"),
            QStringLiteral("Yeni Değer")};
}

QVariantList lineValues(const HistoryLine& l) {
    // An entry of no customer (a console statement, a definition) shows none, not 0.
    const QVariant customer = l.customer.isNull() ? QVariant(QString()) : l.customer;
    return {l.at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
            l.user,
            l.workstation,
            l.kind,
            l.table,
            l.key,
            customer,
            l.column,
            l.before,
            l.after};
}

} // namespace audit
