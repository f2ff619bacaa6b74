#include "sdk/uikit/file_dialog_box.h"

#include <QFileDialog>
#include <QPointer>
#include <QTimer>

namespace {

/// Turns "Text(*.a)|*.a; *.b|..." into Qt's "Text (*.a *.b)".
QStringList nameFilters(const QString& filterText)
{
    const QStringList pieces = filterText.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < pieces.size(); i += 2) {
        // "*.*" is meant to match every file, also one without a suffix.
        const QString patterns = QString(pieces[i + 1]).replace(';', ' ').replace("*.*", "*");
        filters.append(QString("%1 (%2)").arg(pieces[i].section('(', 0, 0), patterns.simplified()));
    }
    return filters;
}

/// The suite's file dialog on QFileDialog, which offers local files only.
class LocalFileDialog : public KCfdInputBoxBase
{
public:
    void configure(void*, void*, const Params& params, Params*, bool) override
    {
        m_params = params;
    }
    void setPalette(const QPalette& palette) override { m_palette = palette; }
    void setSwitch(bool) override {}

    QStringList exec(QWidget* parent, Mode mode, const std::function<void()>& onShown) override
    {
        // Guarded, since the parent may be deleted while the dialog's event loop runs.
        const QPointer dialog = new QFileDialog(parent, m_params.value("Title"), QDir::homePath());
        prepare(*dialog, mode);
        if (onShown)
            QTimer::singleShot(0, dialog, onShown);

        const bool accepted = dialog->exec() == QDialog::Accepted;
        QStringList paths = accepted && dialog ? dialog->selectedFiles() : QStringList();
        delete dialog;
        return paths;
    }

private:
    void prepare(QFileDialog& dialog, Mode mode) const
    {
        const QStringList filters = nameFilters(m_params.value("Filters"));
        dialog.setPalette(m_palette);
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(m_params.value("DefaultFilterIndex").toInt() - 1));
        if (mode == SaveFile) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.selectFile(m_params.value("InitialName"));
        } else {
            dialog.setFileMode(m_params.value("AllowMultiSel") == "1" ? QFileDialog::ExistingFiles
                                                                      : QFileDialog::ExistingFile);
        }
    }

    Params m_params;
    QPalette m_palette;
};

} // namespace

KCfdInputBoxBase* CreateCfdInputBoxProxy()
{
    return new LocalFileDialog;
}
