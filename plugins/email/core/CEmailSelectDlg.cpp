/*
 * Builds the mail-client choice dialog in code: two exclusive radio buttons, a keep-as-default
 * check box and OK/Cancel. OnInitDialog sets the title and loads the current choice from the
 * profile; accept stores the selection in m_chosenClient and the profile before closing, and only
 * OK reaches it.
 */
#include "plugins/email/core/CEmailSelectDlg.h"

#include "plugins/email/core/LanguageText.h"
#include "platform/dialogs/WidgetFace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace email {

CEmailSelectDlg::CEmailSelectDlg(LanguageMap language, EmailProfile profile, QWidget* parent)
    : QDialog(parent), m_language(std::move(language)), m_profile(std::move(profile))
{
    setObjectName(QStringLiteral("23004"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(LanguageText(m_language, "EmailMailClient"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_systemClient = new QRadioButton(LanguageText(m_language, "EmailSysDefault"), group);
    m_systemClient->setObjectName(QStringLiteral("23040"));
    m_builtInSender = new QRadioButton(LanguageText(m_language, "EmailQuillon"), group);
    m_builtInSender->setObjectName(QStringLiteral("23041"));
    // Groups the two radios so that checking one clears the other.
    auto* clients = new QButtonGroup(group);
    clients->addButton(m_systemClient);
    clients->addButton(m_builtInSender);
    groupLayout->addWidget(m_systemClient);
    groupLayout->addWidget(m_builtInSender);
    layout->addWidget(group);

    m_setAsDefault = new QCheckBox(LanguageText(m_language, "EmailSetAsDefault"), this);
    m_setAsDefault->setObjectName(QStringLiteral("23039"));
    layout->addWidget(m_setAsDefault);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(LanguageText(m_language, "IDOK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(LanguageText(m_language, "IDCANCEL"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    OnInitDialog();
    // The width is at least the title's width so the title is not cut off; the size is fixed after
    // OnInitDialog because the title is set there.
    setFixedSize(std::max(sizeHint().width(), platform::TitleWidth(windowTitle(), font())), sizeHint().height());
}

void CEmailSelectDlg::OnInitDialog()
{
    setWindowTitle(LanguageText(m_language, "EmailSetDefault"));
    // Any stored HasDefault above 0 checks the box; only Client 1 selects the built-in sender, and
    // any other value selects the system client.
    m_setAsDefault->setChecked(m_profile.hasDefault() > 0);
    (m_profile.client() == kClientBuiltIn ? m_builtInSender : m_systemClient)->setChecked(true);
}

void CEmailSelectDlg::accept()
{
    // Set before QDialog::accept closes the dialog, so callers can read the choice once exec
    // returns Accepted.
    m_chosenClient = m_systemClient->isChecked() ? kClientSystem : kClientBuiltIn;
    m_profile.writeChoice(m_setAsDefault->isChecked() ? 1 : 0, m_chosenClient);
    QDialog::accept();
}

}  // namespace email
