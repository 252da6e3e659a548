/*
 * Keeps each combo box index equal to its list index. Promotion removes a match at the same index
 * from both and then inserts at index 0 of both. The recipient box's clear-all entry stays last
 * and outside the list.
 */
#include "plugins/email/dialog/RecentLists.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace email {

int FindRecent(const QStringList& recents, const QString& text)
{
    return static_cast<int>(recents.indexOf(text));
}

void PromoteServer(QComboBox& box, std::vector<emailstore::MailServerEntry>& servers, const QString& host, int port)
{
    const QSignalBlocker blocker(box);
    for (size_t k = 0; k < servers.size(); ++k) {
        // Exact host match. The found index is reused for the box, and the given port replaces the
        // stored one: [a:25, b:25] promoting b with 587 gives [b:587, a:25].
        if (servers[k].host == host) {
            servers.erase(servers.begin() + static_cast<std::ptrdiff_t>(k));
            box.removeItem(static_cast<int>(k));
            break;
        }
    }
    box.insertItem(0, host);
    servers.insert(servers.begin(), {host, port});
    box.setEditText(host);
}

void PromoteRecipient(QComboBox& box, QStringList& recents, const QString& text, const QString& clearAllText)
{
    const QSignalBlocker blocker(box);
    const int k = FindRecent(recents, text);
    // 0 means the recipient already heads the list and nothing moves; -1 means it is new and is
    // only inserted.
    if (k != 0) {
        if (k > 0) {
            recents.removeAt(k);
            box.removeItem(k);
        }
        recents.insert(0, text);
        box.insertItem(0, text);
        box.setEditText(text);
    }
    // One entry means a lone recipient with no clear-all entry yet.
    if (box.count() == 1)
        box.addItem(clearAllText);
}

void FillServerBox(QComboBox& box, const std::vector<emailstore::MailServerEntry>& servers)
{
    const QSignalBlocker blocker(box);
    for (const auto& server : servers)
        box.addItem(server.host);
}

void FillRecipientBox(QComboBox& box, const QStringList& recents, const QString& clearAllText)
{
    const QSignalBlocker blocker(box);
    box.addItems(recents);
    if (box.count() >= 1) {
        box.addItem(clearAllText);
        box.setCurrentIndex(0);
    }
}

}  // namespace email
