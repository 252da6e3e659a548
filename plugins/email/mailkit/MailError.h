#pragma once
// The mail kit's outcome numbers. Callers rely on 522, 523 and 525-530 (the login steps); every other number
// is a general failure. Transport failures carry 1000 + libcurl's code.
namespace mailkit {

inline constexpr int kMailOk = 0;
inline constexpr int kAttachmentTooBig = 522;     // 4 GiB or more
inline constexpr int kAttachmentEmpty = 523;      // a file of length 0 is refused
inline constexpr int kLoginRefused = 529;         // the server refused the account or the password
inline constexpr int kInvalidHost = 601;          // not a host name or an address
inline constexpr int kInvalidPort = 602;          // outside 1-65535
inline constexpr int kInvalidAddress = 603;       // sender or recipient not usable on the SMTP command line
inline constexpr int kInvalidHeader = 604;        // a header text holds a line break
inline constexpr int kAttachmentUnreadable = 605; // missing or not a readable file
inline constexpr int kNoRecipient = 606;
inline constexpr int kNotConnected = 607;         // send without connect
inline constexpr int kAttachmentChanged = 608;    // a file's size or bytes changed while it was sent
inline constexpr int kTransportBase = 1000;       // + CURLcode (connection, TLS, certificate, protocol, time-out)

// The kit's number for a libcurl result.
int FromCurlCode(int curlCode);

// What a failure number means to the user.
enum class MailFailure {
    Certificate,        // the server's certificate is not trusted or names another host
    NoEncryption,       // the server offers no STARTTLS
    NoConnection,       // no server at that name and port (or the name or port cannot be used)
    TimeOut,            // the server stopped answering or reading
    Attachment,         // an attachment file is missing, cannot be read, or changed while it was sent
    Address,            // the sender or a recipient is not an address
    ControlCharacters,  // a header text or a file name holds a line break or another control character
    Other,
};
MailFailure FailureOf(int number);

struct MailOutcome
{
    int number = kMailOk;
    bool ok() const { return number == kMailOk; }
};

}  // namespace mailkit
