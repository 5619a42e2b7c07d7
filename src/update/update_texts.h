#pragma once

// Texts of the online update: the XML reader's errors and the update check's messages.

// ---- The XML reader's parse errors; "%s" stands for the element's name ----
inline constexpr char kXmlErrElementTagNotFound[] = "Element tag not found";
inline constexpr char kXmlErrAbruptEnd[] = "Abrupt end within tag";
inline constexpr char kXmlErrTagStartsWithQuote[] = "Tag starts with quote";
inline constexpr char kXmlErrInvalidNode[] = "Invalid node";
inline constexpr char kXmlErrEndOfTagNotFound[] = "End of tag not found";
inline constexpr char kXmlErrEndTagNotFound[] = "End tag of %s element not found";
inline constexpr char kXmlErrExpectingEndTag[] = "Expecting end tag of element %s";
inline constexpr char kXmlErrEndTagMismatch[] = "End tag does not correspond to %s";
inline constexpr char kXmlErrEndTagNotCompleted[] = "End tag not completed for element %s";

// ---- The update file on the vendor's site ----
inline constexpr char kUpdateFilePath[] = "/kvo/kvo_up.xml";
inline constexpr char kAttrVersion[] = "version";
inline constexpr char kAttrDownlink[] = "downlink";
// This release in the file's scheme (two digits of major number, one of minor): 2.0.
inline constexpr int kThisVersion = 20;
// Versions up to this major number are downloaded from the file's link; later ones need the
// upgrade page.
inline constexpr int kLastDirectDownloadMajor = 2;
// The largest update file read; anything bigger is not a version file.
inline constexpr long long kMaxUpdateFileBytes = 1024 * 1024;
inline constexpr int kDefaultUpdateTimeoutMs = 15000;

// ---- Messages ----
inline constexpr char kMsgNoInternet[] =
    "Failed to connect to Internet. Please check your Internet connection and then try again!";
inline constexpr char kMsgUpToDate[] = "Zentavo is up to date!";
inline constexpr char kMsgCheckRunning[] =
    "Zentavo is already checking for updates. Please wait for its answer.";
inline constexpr char kMsgNewerVersionPrefix[] = "A newer version ";
inline constexpr char kMsgNewerVersionSuffix[] = " is available, do you wish to download it now?";

// A failed check: kMsgCheckFailedPrefix + one of the reasons below + ".".
inline constexpr char kMsgCheckFailedPrefix[] = "Zentavo could not check for updates: ";
inline constexpr char kReasonTimedOut[] = "the update server did not answer in time";
inline constexpr char kReasonUnreachable[] = "the update server could not be reached";
inline constexpr char kReasonConnectionLost[] =
    "the update server broke off the connection before the file was complete";
inline constexpr char kReasonBadAnswer[] = "the update server's answer could not be decoded";
inline constexpr char kReasonHttpStatus[] = "the update server answered with error ";
inline constexpr char kReasonEmptyFile[] = "the update file is empty";
inline constexpr char kReasonTooLarge[] = "the update file is larger than 1 MiB";
inline constexpr char kReasonNotXml[] = "the update file could not be read";
inline constexpr char kReasonNoVersion[] = "the update file names no version";
