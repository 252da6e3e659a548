// The mail kit's text rules: address lists, header encoding, the composed message, hosts and error numbers.
#include "plugins/email/mailkit/HeaderEncoding.h"
#include "plugins/email/mailkit/MailAddress.h"
#include "plugins/email/mailkit/MailError.h"
#include "plugins/email/mailkit/MimeStream.h"
#include "plugins/email/mailkit/SmtpConnection.h"

#include <QTemporaryDir>

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

using namespace mailkit;

TEST(MailAddressList, SplitsOutsideQuotesTrimsAndDropsEmptyEntries)
{
    const auto two = ParseAddressList(QStringLiteral("\"Doe, J\" <j@x.y>; k@z.w"));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].name, QStringLiteral("Doe, J"));
    EXPECT_EQ(two[0].address, QStringLiteral("j@x.y"));
    EXPECT_EQ(two[1].name, QString());
    EXPECT_EQ(two[1].address, QStringLiteral("k@z.w"));
    // Entries that are blank after trimming are dropped, so a list of separators alone gives
    // nothing, and the empty slot between two commas does not count as a third entry.
    EXPECT_TRUE(ParseAddressList(QStringLiteral(" ; , ")).empty());
    EXPECT_EQ(ParseAddressList(QStringLiteral("a@b.c,,d@e.f")).size(), 2u);
}

TEST(MailAddressList, EnvelopeAddressesRefuseWhatCouldBreakTheCommandLine)
{
    EXPECT_TRUE(IsSafeEnvelopeAddress(QStringLiteral("a.b@c.de")));
    // 242 letters plus the 12 characters of "@example.org" make 254 characters, the longest
    // address accepted; the next line adds one letter to reach 255, which is refused.
    const QString longest = QString(242, QLatin1Char('a')) + QStringLiteral("@example.org");
    EXPECT_TRUE(IsSafeEnvelopeAddress(longest));
    EXPECT_FALSE(IsSafeEnvelopeAddress(QLatin1Char('a') + longest));
    // Each of these is refused: empty, a space, a CRLF that would start another command, an angle
    // bracket, a trailing newline, no @, and an empty local part, empty domain or both.
    for (const char* bad : {"", "a b@c.de", "a@c.de>\r\nRCPT TO:<x@y.z", "a<b@c.de", "a@c.de\n", "nobody",
                            "@c.de", "a@", "@"})
        EXPECT_FALSE(IsSafeEnvelopeAddress(QString::fromLatin1(bad))) << bad;
}

TEST(MailHeaderEncoding, NonAsciiBecomesEncodedWordsAndSpecialsAreQuoted)
{
    EXPECT_EQ(EncodeHeaderText(QStringLiteral("Plain subject")), QByteArray("Plain subject"));
    const QByteArray encoded = EncodeHeaderText(QString::fromUtf8("Grüße – 睡眠レポート"));
    EXPECT_TRUE(encoded.startsWith("=?utf-8?B?"));
    // A line break is acceptable only if a CRLF followed by a space is also present; output with a
    // bare newline and no such fold fails.
    EXPECT_FALSE(encoded.contains('\n') && !encoded.contains("\r\n "));
    // The comma makes the whole display name quoted; the apostrophe stays as it is inside the
    // quotes.
    EXPECT_EQ(EncodeDisplayName(QStringLiteral("O'Brien, Pat")), QByteArray("\"O'Brien, Pat\""));
    // A name without specials or non-ASCII text stays unquoted before the angle-bracketed address.
    EXPECT_EQ(EncodeMailbox(QStringLiteral("Pat"), QStringLiteral("p@q.rs")), QByteArray("Pat <p@q.rs>"));
    EXPECT_TRUE(HasLineBreak(QStringLiteral("a\rb")));
    EXPECT_TRUE(HasLineBreak(QStringLiteral("a\nb")));
}

// A valid baseline that the MIME tests spoil or extend: one recipient, subject, text body, sender,
// normal priority (X-Priority 3 below), MIME on and one fixed base64 text part.
MailMessage SampleMessage()
{
    MailMessage message;
    message.setCharset("utf-8");
    message.setNormalPriority();
    message.addRecipients(QStringLiteral("to@example.org"));
    message.setSubject(QStringLiteral("Report"));
    message.setTextBody(QStringLiteral("Hello"));
    message.setSender(QStringLiteral("Sender"), QStringLiteral("from@example.org"));
    message.setMime(true);
    message.addRawPart({"text/plain", "base64", "VmVsayBNZWRpY2Fs"});
    return message;
}

// The sample message with one attachment: a file of the name and bytes written into the folder.
MailMessage MessageWithAttachment(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes the bytes out before the path is handed to the message, so the attachment has
    // its full size when the message is composed.
    file.close();
    MailMessage message = SampleMessage();
    message.addAttachments({file.fileName()});
    return message;
}

// Each case spoils one field of an otherwise valid sample, and Compose must refuse it with the
// number given for that case.
TEST(MailMimeStream, RefusesWhatCannotBeWrittenInEveryHeaderField)
{
    struct Case
    {
        const char* what;
        void (*spoil)(MailMessage&);
        int expected;
    };
    // Line breaks in text fields give kInvalidHeader; malformed addresses give kInvalidAddress;
    // 250 letters plus "@x.yz" make 255 bytes, one past the 254 allowed above; a tab or the C1
    // control U+0085 in a file name also gives kInvalidHeader.
    const Case cases[] = {
        {"subject", [](MailMessage& m) { m.setSubject(QStringLiteral("Hi\r\nBcc: x@y.z")); }, kInvalidHeader},
        {"sender name", [](MailMessage& m) { m.setSender(QStringLiteral("A\nB"), QStringLiteral("a@b.cd")); },
         kInvalidHeader},
        {"sender address", [](MailMessage& m) { m.setSender({}, QStringLiteral("a@b.cd\r\nX: y")); }, kInvalidAddress},
        {"recipient name", [](MailMessage& m) { m.addRecipients(QStringLiteral("\"E\nF\" <e@f.gh>")); },
         kInvalidHeader},
        {"recipient address", [](MailMessage& m) { m.addRecipients(QStringLiteral("e f@g.hi")); }, kInvalidAddress},
        {"recipient without @", [](MailMessage& m) { m.addRecipients(QStringLiteral("doctor")); }, kInvalidAddress},
        {"sender without @", [](MailMessage& m) { m.setSenderText(QStringLiteral("sender")); }, kInvalidAddress},
        {"recipient address over 254 bytes",
         [](MailMessage& m) { m.addRecipients(QString(250, QLatin1Char('r')) + QStringLiteral("@x.yz")); },
         kInvalidAddress},
        {"sender address over 254 bytes",
         [](MailMessage& m) { m.setSender({}, QString(250, QLatin1Char('s')) + QStringLiteral("@x.yz")); },
         kInvalidAddress},
        {"attachment name with a line break",
         [](MailMessage& m) { m.addAttachments({QStringLiteral("/tmp/night\r\nX-Evil: 1.bin")}); }, kInvalidHeader},
        {"attachment name with a tab", [](MailMessage& m) { m.addAttachments({QStringLiteral("/tmp/a\tb.bin")}); },
         kInvalidHeader},
        {"attachment name with a C1 control",
         [](MailMessage& m) { m.addAttachments({QString::fromUtf8("/tmp/a\u0085b.bin")}); }, kInvalidHeader},
    };
    // A fresh sample for each case, so only that case's field is spoiled.
    for (const Case& c : cases) {
        MailMessage message = SampleMessage();
        c.spoil(message);
        MimeStream stream;
        EXPECT_EQ(MimeStream::Compose(message, &stream).number, c.expected) << c.what;
    }
}

TEST(MailMimeStream, StreamsAttachmentsAsBase64LinesWithCrlf)
{
    QTemporaryDir folder;
    QByteArray bytes;
    // The char cast wraps i * 7 around, so the 1000 bytes cover many byte values, not just ASCII.
    for (int i = 0; i < 1000; ++i)
        bytes.append(static_cast<char>(i * 7));
    const MailMessage message = MessageWithAttachment(folder, QStringLiteral("data.bin"), bytes);
    MimeStream stream;
    ASSERT_TRUE(MimeStream::Compose(message, &stream).ok());
    const QByteArray text = stream.readAll();
    EXPECT_FALSE(stream.failed());
    EXPECT_TRUE(text.contains("X-Priority: 3\r\n"));
    EXPECT_TRUE(text.contains("filename=\"data.bin\""));
    // 57 bytes encode to exactly 76 base64 characters, so the first line of the attachment's body
    // must be the base64 of its first 57 bytes, then CRLF.
    EXPECT_TRUE(text.contains(bytes.left(57).toBase64() + "\r\n"));
    // The fixed part's base64 is followed directly by CRLF and a boundary delimiter.
    EXPECT_TRUE(text.contains("VmVsayBNZWRpY2Fs\r\n--=_Quillon_"));
    EXPECT_TRUE(text.endsWith("--\r\n"));
    // No empty lines at all: an empty line would appear here as two LFs in a row.
    EXPECT_FALSE(text.contains("\n\n"));
    // Split on LF, so each piece still carries its CR; 998 is the most any piece may hold.
    for (const QByteArray& line : text.split('\n'))
        EXPECT_LE(line.size(), 998);
}

// Non-ASCII file names travel as RFC 2231 parameters, never as encoded words inside a quoted string.
TEST(MailMimeStream, NonAsciiFileNamesAreRfc2231Parameters)
{
    QTemporaryDir folder;
    const MailMessage message = MessageWithAttachment(folder, QString::fromUtf8("Zoë 睡眠.bin"), "x");
    MimeStream stream;
    ASSERT_TRUE(MimeStream::Compose(message, &stream).ok());
    const QByteArray text = stream.readAll();
    // The name is percent-encoded as UTF-8 bytes: ë becomes %C3%AB, the space %20, and each of the
    // two CJK characters three bytes.
    EXPECT_TRUE(text.contains("Content-Type: application/octet-stream; name*=utf-8''Zo%C3%AB%20%E7%9D%A1%E7%9C%A0.bin\r\n"));
    EXPECT_TRUE(text.contains("Content-Disposition: attachment; filename*=utf-8''Zo%C3%AB%20%E7%9D%A1%E7%9C%A0.bin\r\n"));
    EXPECT_FALSE(text.contains("\"=?"));
}

TEST(MailMimeStream, AnEmptyBodyLeavesOnlyTheOtherParts)
{
    MailMessage message = SampleMessage();
    // An empty text body leaves no text part, so no charset parameter appears.
    message.setTextBody(QString());
    MimeStream stream;
    ASSERT_TRUE(MimeStream::Compose(message, &stream).ok());
    const QByteArray text = stream.readAll();
    EXPECT_FALSE(text.contains("charset=\"utf-8\""));
    EXPECT_EQ(text.count("\r\n--=_Quillon_"), 2);  // the fixed part and the closing delimiter
}

TEST(MailMimeStream, AFileThatDisappearsEndsTheStreamAsFailed)
{
    QTemporaryDir folder;
    const MailMessage message = MessageWithAttachment(folder, QStringLiteral("gone.bin"), "x");
    MimeStream stream;
    // Compose succeeds while the file exists; the stream only meets the missing file once it
    // reads, and records the failure there.
    ASSERT_TRUE(MimeStream::Compose(message, &stream).ok());
    ASSERT_TRUE(QFile::remove(message.attachments().first()));
    stream.readAll();
    EXPECT_EQ(stream.failure().number, kAttachmentUnreadable);
}

// The attachment's bytes as the message carries them: the base64 lines after its part's headers, up to the
// next delimiter or the end of what was read.
QByteArray AttachmentBytes(const QByteArray& text)
{
    const qsizetype disposition = text.indexOf("Content-Disposition: attachment");
    // The first blank line after the disposition header ends that part's headers; its body starts
    // four bytes later, past the CRLF CRLF.
    const qsizetype start = disposition < 0 ? -1 : text.indexOf("\r\n\r\n", disposition);
    if (start < 0)
        return {};
    // With no delimiter after the body, as when the stream failed mid-file, everything read up to
    // the end is taken.
    const qsizetype end = text.indexOf("\r\n--=_Quillon_", start + 4);
    QByteArray lines = text.mid(start + 4, end < 0 ? -1 : end - start - 4);
    // Line breaks are removed so the base64 lines decode as one block.
    lines.replace("\r\n", "");
    return QByteArray::fromBase64(lines);
}

// A file that changes after it was checked, before or while it is read: the stream fails before its end,
// so the message is never complete; what it carries of the file never runs past the checked size, and every
// byte of it is what the file held at that place within that size.
TEST(MailMimeStream, AFileThatChangesWhileItIsReadFailsTheStream)
{
    const QByteArray checked(300000, 'n');
    QByteArray rewritten = checked;
    // The rewritten content differs from the checked one only in the 11 bytes from offset 200000.
    rewritten.replace(200000, 11, "other bytes");
    struct Case
    {
        const char* what;
        bool afterFirstChunk;
        void (*change)(QFile&);
        // What the file held within the checked size after the change; only the in-place rewrite
        // differs from the checked bytes.
        const QByteArray& heldWithinCheckedSize;
    };
    const Case cases[] = {
        {"shrinks before it is opened", false, [](QFile& f) { f.resize(1000); }, checked},
        {"grows before it is opened", false, [](QFile& f) { f.seek(f.size()), f.write("more"); }, checked},
        {"shrinks while it is read", true, [](QFile& f) { f.resize(1000); }, checked},
        {"shrinks to what was read", true, [](QFile& f) { f.resize(57 * 1024); }, checked},
        {"grows while it is read", true, [](QFile& f) { f.seek(f.size()), f.write("more"); }, checked},
        {"is rewritten in place while it is read", true,
         [](QFile& f) {
             f.seek(200000);
             f.write("other bytes");
             f.flush();  // written now, so that closing the file does not stamp it again
             // The size stays at 300000 bytes, so besides the bytes only this modification time,
             // moved two seconds on, differs from the checked file.
             f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(2),
                           QFileDevice::FileModificationTime);
         },
         rewritten},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        const MailMessage message = MessageWithAttachment(folder, QStringLiteral("night.bin"), checked);
        MimeStream stream;
        ASSERT_TRUE(MimeStream::Compose(message, &stream).ok());
        QByteArray text;
        char buffer[4096];
        // Reading goes on in 4096-byte pieces until the file's base64 has begun, so the change
        // comes after part of the file was sent; a failed stream stops the loop.
        if (c.afterFirstChunk) {
            while (!text.contains("bm5u") && !stream.failed())  // the first line of the file's base64
                text.append(buffer, static_cast<qsizetype>(stream.read(buffer, sizeof buffer)));
        }
        QFile file(message.attachments().first());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        c.change(file);
        file.close();
        text += stream.readAll();
        EXPECT_EQ(stream.failure().number, kAttachmentChanged) << c.what;
        EXPECT_FALSE(text.endsWith("--\r\n")) << c.what;
        const QByteArray sent = AttachmentBytes(text);
        // Changed after the first chunk, at least 57 * 1024 = 58368 bytes of the file were sent;
        // changed before opening, none need be.
        EXPECT_GE(sent.size(), c.afterFirstChunk ? 57 * 1024 : 0) << c.what;  // the chunk read before the change
        EXPECT_LE(sent.size(), checked.size()) << c.what;
        // Whatever was sent must match the expected content from its start, so no byte from beyond
        // the change's reach slips in.
        EXPECT_TRUE(sent == c.heldWithinCheckedSize.left(sent.size())) << c.what << ": " << sent.size() << " bytes";
    }
}

TEST(SmtpHostCheck, AcceptsNamesAndAddressesOnly)
{
    // A bracketed IPv6 literal is accepted; [zz] below is refused because its contents are no
    // address.
    for (const char* good : {"smtp.example.org", "127.0.0.1", "[::1]", "mail-1.example.com"})
        EXPECT_TRUE(IsValidSmtpHost(QString::fromLatin1(good))) << good;
    for (const char* bad : {"a.b/x", "u@a.b", "u:p@a.b", "", "a.b c", "-a.b", "a.b?x", "[zz]"})
        EXPECT_FALSE(IsValidSmtpHost(QString::fromLatin1(bad))) << bad;
    SmtpConnection connection;
    // The host is refused before anything else happens; ports 0 and 65536 fall outside 1 to 65535.
    EXPECT_EQ(connection.connect(QStringLiteral("a.b/evil"), 25, {}, {}).number, kInvalidHost);
    EXPECT_EQ(connection.connect(QStringLiteral("a.example"), 0, {}, {}).number, kInvalidPort);
    EXPECT_EQ(connection.connect(QStringLiteral("a.example"), 65536, {}, {}).number, kInvalidPort);
    // Sending on a connection never connected gives kNotConnected.
    EXPECT_EQ(SmtpConnection().send(SampleMessage()).number, kNotConnected);
}

TEST(SmtpErrorNumbers, MapLibcurlResults)
{
    EXPECT_EQ(FromCurlCode(CURLE_OK), kMailOk);
    EXPECT_EQ(FromCurlCode(CURLE_LOGIN_DENIED), kLoginRefused);
    // Codes without their own number are offset by kTransportBase, so subtracting it gives back
    // the libcurl code.
    EXPECT_EQ(FromCurlCode(CURLE_COULDNT_CONNECT), kTransportBase + CURLE_COULDNT_CONNECT);
    EXPECT_EQ(FromCurlCode(CURLE_USE_SSL_FAILED), kTransportBase + CURLE_USE_SSL_FAILED);
    EXPECT_EQ(FromCurlCode(CURLE_PEER_FAILED_VERIFICATION), kTransportBase + CURLE_PEER_FAILED_VERIFICATION);
}

}  // namespace
