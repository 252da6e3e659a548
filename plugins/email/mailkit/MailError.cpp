/*
 * Turns libcurl results into the kit's outcome numbers and sorts those numbers into failure kinds
 * for the user. FromCurlCode produces the numbers that FailureOf later classifies.
 */
#include "plugins/email/mailkit/MailError.h"

#include <curl/curl.h>

namespace mailkit {

int FromCurlCode(int curlCode)
{
    if (curlCode == CURLE_OK)
        return kMailOk;
    // A login refusal gets its own number. Any other nonzero code becomes kTransportBase plus that
    // code, which is why the cases below test kTransportBase + CURLE_... values.
    if (curlCode == CURLE_LOGIN_DENIED)
        return kLoginRefused;
    return kTransportBase + curlCode;
}

MailFailure FailureOf(int number)
{
    switch (number) {
    case kTransportBase + CURLE_PEER_FAILED_VERIFICATION:
    case kTransportBase + CURLE_SSL_ISSUER_ERROR:
        return MailFailure::Certificate;
    case kTransportBase + CURLE_USE_SSL_FAILED:
        return MailFailure::NoEncryption;
    case kInvalidHost:
    case kInvalidPort:
    case kTransportBase + CURLE_COULDNT_RESOLVE_HOST:
    case kTransportBase + CURLE_COULDNT_CONNECT:
        return MailFailure::NoConnection;
    case kTransportBase + CURLE_OPERATION_TIMEDOUT:
        return MailFailure::TimeOut;
    case kAttachmentUnreadable:
    case kAttachmentChanged:
    case kTransportBase + CURLE_READ_ERROR:
    case kTransportBase + CURLE_ABORTED_BY_CALLBACK:
        return MailFailure::Attachment;
    case kInvalidAddress:
    case kNoRecipient:
        return MailFailure::Address;
    case kInvalidHeader:
        return MailFailure::ControlCharacters;
    // This also covers kMailOk, kLoginRefused, kAttachmentTooBig, kAttachmentEmpty and
    // kNotConnected.
    default:
        return MailFailure::Other;
    }
}

}  // namespace mailkit
