/*
 * Shows the lines of a RowsAroundModel in a text box and pages through them by keyboard. Key
 * releases in the box reach eventFilter, which turns Qt's key values into the codes OnKeyUp takes;
 * OnKeyUp lets the model page, and showLines rewrites the whole text from it.
 */
#include "TQZRowsAround.h"

#include "DialogSupport.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZItem.h>

#include <platform/DialogService.h>
#include <platform/Exception.h>

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
} // namespace

TQZRowsAround::TQZRowsAround(QWidget* AOwner, const TQZItem& Item,
                             TQZDataAccessInterface* DataAccess)
    : QDialog(AOwner) {
    // Must come before the model is built, since that dereferences the pointer.
    if (DataAccess == nullptr)
        throw platform::Exception("ShowRowsAround: Can not show rows for this Item");
    // Built before any widget: an item that cannot be shown creates no window.
    m_model = std::make_unique<workbench::RowsAroundModel>(Item, *DataAccess);
    setWindowTitle("Show Rows Around");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont("MS Sans Serif", 8));
    resize(703, 423);
    mmoRows = workbench::rowsMemo("mmoRows", this);
    // The text box receives the keys itself, so the dialog sees them only through this filter.
    mmoRows->installEventFilter(this);
    showLines();
}

TQZRowsAround::~TQZRowsAround() = default;

void TQZRowsAround::showLines() {
    QStringList text;
    for (const std::string& line : m_model->lines())
        text << QString::fromStdString(line);
    mmoRows->setPlainText(text.join('\n'));
}

void TQZRowsAround::OnKeyUp(int Key) {
    if (Key != kPageUp && Key != kPageDown)
        return;
    // Exceptions must not escape into Qt's event loop. If paging fails, showLines is skipped and
    // the box keeps its old text.
    try {
        if (Key == kPageUp)
            m_model->PageUp();
        else
            m_model->PageDown();
        showLines();
    } catch (const std::exception& failure) {
        platform::dialogs().showMessage(failure.what(), platform::DialogKind::Error);
    }
}

bool TQZRowsAround::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mmoRows && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageUp)
            OnKeyUp(kPageUp);
        else if (key == Qt::Key_PageDown)
            OnKeyUp(kPageDown);
    }
    // The key is passed on, not swallowed, so the text box still handles it as usual.
    return QDialog::eventFilter(watched, event);
}
