#pragma once
// The most-recent-first lists of the send dialog: each combo box's list and its list of values stay aligned
// index by index; the recipient box may end with the clear-all entry, which has no value. Boxes are changed
// with their signals blocked, so no change made here looks like a user's choice.
#include "plugins/email/store/MailSettings.h"

#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;

namespace email {

// The index of `text` among the recent recipients (exact comparison), or -1.
int FindRecent(const QStringList& recents, const QString& text);

// Moves (or adds) the server to the top of both lists and shows it in the box.
void PromoteServer(QComboBox& box, std::vector<emailstore::MailServerEntry>& servers, const QString& host, int port);

// Moves (or adds) the recipient to the top of both lists and shows it; a box that then holds one entry gets
// the clear-all entry appended.
void PromoteRecipient(QComboBox& box, QStringList& recents, const QString& text, const QString& clearAllText);

// Fills the boxes from stored lists; the recipient box gets the clear-all entry and shows entry 0 when it is
// not empty.
void FillServerBox(QComboBox& box, const std::vector<emailstore::MailServerEntry>& servers);
void FillRecipientBox(QComboBox& box, const QStringList& recents, const QString& clearAllText);

}  // namespace email
