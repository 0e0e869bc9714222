#include "consent/ConsentDocument.h"

#include "reports/PdfCanvas.h"
#include "reports/ReportCanvas.h"
#include "reports/ReportFont.h"

#include <QFile>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <memory>

namespace consent {

namespace {

class Layout {
public:
    Layout(const Document& doc, reports::ReportCanvas& canvas)
        : m_doc(doc), m_canvas(canvas), m_body(reports::printFont(9.5, false), canvas.dpi()),
          m_bold(reports::printFont(9.5, true), canvas.dpi()),
          m_title(reports::printFont(13, true), canvas.dpi()),
          m_small(reports::printFont(7.5, false), canvas.dpi()), m_width(canvas.pageSize().width()),
          m_bottom(canvas.pageSize().height() - m_small.lineHeight() * 2) {}

    int run() {
        startPage();
        for (const Block& b : m_doc.blocks)
            place(b);
        endPage();
        m_canvas.finish();
        return m_pages;
    }

private:
    void startPage() {
        m_canvas.newPage();
        ++m_pages;
        m_y = 0;
        if (!m_doc.institutionTitle.isEmpty())
            centred(m_bold, m_doc.institutionTitle);
        for (const QString& l : m_doc.institutionLines)
            if (!l.trimmed().isEmpty())
                centred(m_small, l);
        m_y += m_body.lineHeight() * 0.5;
        m_canvas.line({0, m_y}, {m_width, m_y}, 3);
        m_y += m_body.lineHeight() * 0.8;
        if (m_pages == 1 || !m_doc.title.isEmpty()) {
            for (const QString& l :
                 wrapText(m_doc.title, m_width, [&](const QString& s) { return m_title.width(s); }))
                centred(m_title, l);
            m_y += m_body.lineHeight() * 0.8;
        }
    }

    void endPage() {
        const qreal base = m_canvas.pageSize().height() - m_small.lineHeight() * 0.3;
        QString text = QStringLiteral("Sayfa %1").arg(m_pages);
        if (!m_doc.footer.isEmpty())
            text = m_doc.footer + QStringLiteral("   ·   ") + text;
        m_canvas.text(m_small, text, m_width - m_small.width(text), base);
    }

    void room(qreal height) {
        if (m_y + height > m_bottom && m_y > 0) {
            endPage();
            startPage();
        }
    }

    void centred(reports::ReportFont& f, const QString& s) {
        m_canvas.text(f, s, std::max<qreal>(0, (m_width - f.width(s)) / 2), m_y + f.ascent());
        m_y += f.lineHeight();
    }

    void lines(reports::ReportFont& f, const QString& text, qreal indent) {
        for (const QString& l :
             wrapText(text, m_width - indent, [&](const QString& s) { return f.width(s); })) {
            room(f.lineHeight());
            m_canvas.text(f, l, indent, m_y + f.ascent());
            m_y += f.lineHeight();
        }
    }

    void place(const Block& b) {
        const qreal gap = m_body.lineHeight() * 0.45;
        switch (b.kind) {
        case Block::Kind::Heading:
            room(m_bold.lineHeight() * 3); // a heading never ends a page
            m_y += gap;
            lines(m_bold, b.text, 0);
            m_y += gap * 0.5;
            break;
        case Block::Kind::Paragraph:
            lines(m_body, b.text, 0);
            m_y += gap;
            break;
        case Block::Kind::Field: {
            const qreal labelWidth = m_width * 0.3;
            const QStringList value =
                wrapText(b.value.isEmpty() ? QStringLiteral("-") : b.value, m_width - labelWidth,
                         [&](const QString& s) { return m_body.width(s); });
            room(m_body.lineHeight());
            m_canvas.text(m_bold, b.text, 0, m_y + m_bold.ascent());
            for (const QString& l : value) {
                room(m_body.lineHeight());
                m_canvas.text(m_body, l, labelWidth, m_y + m_body.ascent());
                m_y += m_body.lineHeight();
            }
            break;
        }
        case Block::Kind::Signature: {
            const QStringList captions = b.text.split(QLatin1Char('\t'));
            room(m_body.lineHeight() * 5);
            m_y += m_body.lineHeight() * 2.5;
            const qreal cell = m_width / std::max<qsizetype>(1, captions.size());
            for (int i = 0; i < captions.size(); ++i) {
                const qreal x = cell * i + cell * 0.08;
                m_canvas.line({x, m_y}, {x + cell * 0.84, m_y}, 3);
                m_canvas.text(m_small, captions[i], x, m_y + m_small.lineHeight());
            }
            m_y += m_small.lineHeight() * 2;
            break;
        }
        case Block::Kind::Space:
            m_y += m_body.lineHeight();
            break;
        }
    }

    const Document& m_doc;
    reports::ReportCanvas& m_canvas;
    reports::ReportFont m_body, m_bold, m_title, m_small;
    qreal m_width;
    qreal m_bottom;
    qreal m_y = 0;
    int m_pages = 0;
};

} // namespace

QPageLayout documentLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 15, 18, 15),
                       QPageLayout::Millimeter);
}

int renderDocument(const Document& doc, reports::ReportCanvas& canvas) {
    return Layout(doc, canvas).run();
}

bool writeDocumentPdf(const Document& doc, const QString& path, QString* error) {
    // The documents name a person: the file is the owner's alone from its first byte on (the PDF
    // writer then writes into it, keeping its permissions).
    {
        QFile file(path);
        const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, owner) || !file.setPermissions(owner)) {
            if (error)
                *error = QStringLiteral("PDF dosyası yazılamadı: %1").arg(path);
            return false;
        }
    }
    reports::PdfCanvas canvas(path, documentLayout());
    canvas.setTitle(doc.title);
    bool written = canvas.open();
    if (written) {
        renderDocument(doc, canvas);
        written = canvas.close();
    }
    if (!written) {
        QFile::remove(path);
        if (error)
            *error = QStringLiteral("PDF dosyası yazılamadı: %1").arg(path);
    }
    return written;
}

int paintDocument(const Document& doc, QPagedPaintDevice* device) {
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    reports::PainterCanvas canvas(painter, device);
    const int pages = renderDocument(doc, canvas);
    painter.end();
    return pages;
}

void previewDocument(const Document& doc, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(documentLayout());
    printer.setDocName(doc.title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(doc.title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&doc](QPrinter* p) { paintDocument(doc, p); });
    dialog.exec();
}

} // namespace consent
