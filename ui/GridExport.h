#pragma once
#include "ui/ListExport.h"

#include <QSqlDatabase>
#include <QString>

class Messages;
class QWidget;

namespace ui {

class DataGrid;

// The export of a grid's list: the columns the grid shows, in the order it shows them, over every
// row of its dataset's condition (not only the rows read so far), in the grid's order: by the
// column whose caption was clicked, else the dataset's own. It asks the database through the
// dataset's statement, so it reads all rows however the dataset pages them.
ExportQuery exportQuery(const DataGrid& grid);

// Runs writeList as a job (runJob: off the window's thread, on an attachment of its own, under a
// progress window with "İptal"). İptal and the end of the session stop the work, ending the
// statement that runs at that moment, and leave no file. What went wrong is said through messages;
// a cancel says nothing.
ExportResult runExport(QWidget* parent, Messages& messages, const QSqlDatabase& session,
                       const ExportQuery& query, ExportFormat format, const QString& path);

// The file proposed for an export: the list's name (what a path must not hold replaced by blanks,
// "liste" when nothing is left) with the format's extension, in the user's documents folder.
QString proposedExportPath(const QString& name, ExportFormat format);

} // namespace ui
