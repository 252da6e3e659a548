// The attachment list: sorted without regard to case, entries added by the file picker and deleted from the
// list's context menu.
#include "plugins/email/dialog/CEmail2Dlg.h"

#include "platform/dialogs/BalloonTip.h"
#include "platform/dialogs/FilePicker.h"
#include "platform/folders/Folders.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace email {

// Any balloon tip is hidden before the picker opens; a cancelled picker gives an empty path, which
// adds nothing.
void CEmail2Dlg::OnAddAttachment()
{
    platform::HideBalloonTip();
    platform::FilePickRequest request;
    request.owner = this;
    request.kind = platform::PickKind::OpenFile;
    request.folder = platform::documentsFolder();
    request.filter = QStringLiteral("All Files (*)");
    const QString path = platform::PickFile(request);
    if (!path.isEmpty())
        InsertAttachmentSorted(path);
}

void CEmail2Dlg::InsertAttachmentSorted(const QString& path)
{
    // Skips every entry that sorts at or before the path without regard to case, so an equal name
    // goes after existing ones and duplicates are kept. For example, [a.txt, C.txt] plus b.txt
    // stops at C.txt and inserts at row 1.
    int row = 0;
    while (row < m_attachmentList->count()
           && QString::compare(m_attachmentList->item(row)->text(), path, Qt::CaseInsensitive) <= 0)
        ++row;
    m_attachmentList->insertItem(row, path);
}

void CEmail2Dlg::OnContextMenu(const QPoint& listPoint)
{
    QListWidgetItem* item = m_attachmentList->itemAt(listPoint);
    if (!item)
        return;
    // Making the clicked entry current is what makes OnDeleteAttachment remove it rather than an
    // earlier selection.
    m_attachmentList->setCurrentItem(item);
    QMenu menu(this);
    QAction* remove = menu.addAction(Text("EmailDelete"));
    remove->setObjectName(QStringLiteral("23016"));
    connect(remove, &QAction::triggered, this, [this] { OnDeleteAttachment(); });
    menu.exec(m_attachmentList->viewport()->mapToGlobal(listPoint));
}

void CEmail2Dlg::OnDeleteAttachment()
{
    // With no current item this deletes a null pointer and nothing happens.
    delete m_attachmentList->currentItem();
}

}  // namespace email
