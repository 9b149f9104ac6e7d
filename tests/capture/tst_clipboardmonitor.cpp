#include "CaptureHarness.h"
#include "paste/EntryTools.h"
#include "platform/PasteboardType.h"
#include "store/EntryContentReader.h"
#include "support/AwaitFuture.h"
#include "support/FakeAlerts.h"
#include "support/FakeClock.h"
#include "support/FakePasteAccess.h"
#include "support/FakePasteboard.h"
#include "support/FakeWorkspace.h"
#include "support/LogCapture.h"
#include "support/NoiseImage.h"
#include "support/RawDatabase.h"
#include "support/TestImages.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const RunningApplication editor {u"org.example.Editor"_s, u"Editor"_s, 100, 1};
const RunningApplication passwordManager {u"com.bitwarden.desktop"_s, u"Bitwarden"_s, 200, 2};
const QString awsKey = u"AKIAIOSFODNN7EXAMPLE"_s;

PasteboardItem itemWith(const QList<std::pair<QString, QByteArray>> &representations)
{
    PasteboardItem item;
    for (const auto &[type, data] : representations)
        item.setData(type, data);
    return item;
}

QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::darkBlue);
    return image;
}

} // namespace

class ClipboardMonitorTest final : public QObject {
    Q_OBJECT

private:
    FakeClock m_clock;
    FakeWorkspace m_workspace;
    std::unique_ptr<FakePasteboard> m_pasteboard;
    std::unique_ptr<CaptureHarness> m_capture;
    QTemporaryDir m_files;

    // Another application's copy, then one tick.
    void copyAndTick(const PasteboardItem &item)
    {
        // Later copies sort after earlier ones.
        m_clock.advance(std::chrono::seconds(1));
        m_pasteboard->copy(item);
        m_capture->monitor.checkForChanges();
    }
    void copyAndTick(const QString &text) { copyAndTick(PasteboardItem::fromString(text)); }

    // The log without the store's own reports.
    static QStringList monitorLines(const LogCapture &log)
    {
        QStringList lines = log.lines();
        lines.removeIf([](const QString &line) { return line.startsWith(u"[Vantorell] fetchAllEntries"_s); });
        return lines;
    }

private slots:
    void init()
    {
        m_pasteboard = std::make_unique<FakePasteboard>();
        m_workspace.setFrontmostApplication(editor);
        m_capture = std::make_unique<CaptureHarness>(*m_pasteboard, m_workspace, m_clock);
    }

    void cleanup()
    {
        m_capture.reset();
        m_pasteboard.reset();
    }

    void contentPresentAtStartIsNotCaptured()
    {
        m_capture->monitor.stopMonitoring();
        m_pasteboard->copy(PasteboardItem::fromString(u"already there"_s));
        m_capture->monitor.startMonitoring();
        m_pasteboard->copy(PasteboardItem::fromString(u"copied later"_s));
        // The poll timer's tick, not ours.
        QSignalSpy published(&m_capture->monitor, &ClipboardMonitor::latestEntryChanged);
        QVERIFY(published.wait(5000));
        QCOMPARE(m_capture->storedContents(), QStringList {u"copied later"_s});
    }

    void filtersConsumeTheChange_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<bool>("captured");
        QTest::newRow("own write") << u"own"_s << false;
        QTest::newRow("paused") << u"paused"_s << false;
        QTest::newRow("excluded front application") << u"excluded"_s << false;
        QTest::newRow("no front application") << u"noFront"_s << true;
        for (const QString &type : ClipboardMonitor::ignoredPasteboardTypes())
            QTest::newRow(qPrintable(type)) << type << false;
        QTest::newRow("marker while the owner gives no type list") << u"noTypeList"_s << true;
    }

    // A rejected change is consumed: lifting the condition later does not
    // capture it.
    void filtersConsumeTheChange()
    {
        QFETCH(QString, condition);
        QFETCH(bool, captured);
        PasteboardItem item = PasteboardItem::fromString(u"filtered"_s);
        if (condition == u"own") {
            m_pasteboard->write(item);
            m_capture->monitor.setOwnChangeCount(m_pasteboard->changeCount());
        } else if (condition == u"paused") {
            m_capture->state.paused = true;
        } else if (condition == u"excluded") {
            m_workspace.setFrontmostApplication(passwordManager);
        } else if (condition == u"noFront") {
            m_workspace.setFrontmostApplication(std::nullopt);
        } else if (condition == u"noTypeList") {
            item.setData(PasteboardType::transient, {});
            m_pasteboard->setTypeListAvailable(false);
        } else {
            item.setData(condition, {});
        }
        if (condition != u"own")
            m_pasteboard->copy(item);
        m_capture->monitor.checkForChanges();

        m_capture->state.paused = false;
        m_workspace.setFrontmostApplication(editor);
        m_capture->monitor.checkForChanges();
        QCOMPARE(m_capture->storedContents(), captured ? QStringList {u"filtered"_s} : QStringList {});

        copyAndTick(u"next copy"_s);
        QCOMPARE(m_capture->storedContents().last(), u"next copy"_s);
    }

    void firstKindPresentIsCaptured_data()
    {
        const QByteArray png = encodedImage(picture(8, 6));
        const QByteArray rtf = "{\\rtf1\\ansi Styled \\b words\\b0 .}"_ba;
        QTest::addColumn<PasteboardItem>("item");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("content");

        PasteboardItem filesAndText = PasteboardItem::fromFileUrls({QUrl::fromLocalFile(u"/tmp/a.txt"_s)});
        filesAndText.setData(PasteboardType::string, "a.txt");
        QTest::newRow("files before text") << filesAndText << u"file"_s << u"/tmp/a.txt"_s;
        PasteboardItem textAndImage = PasteboardItem::fromPng(png);
        textAndImage.setData(PasteboardType::string, "caption");
        QTest::newRow("text before image") << textAndImage << u"text"_s << u"caption"_s;
        QTest::newRow("image before rich text")
            << itemWith({{PasteboardType::rtf, rtf}, {PasteboardType::png, png}}) << u"image"_s << QString();
        QTest::newRow("tiff before png, stored as png") << itemWith(
            {{PasteboardType::png, "not read"}, {PasteboardType::tiff, encodedImage(picture(8, 6), "TIFF")}})
                                                        << u"image"_s << QString();
        QTest::newRow("rich text alone becomes text")
            << itemWith({{PasteboardType::rtf, rtf}}) << u"text"_s << u"Styled words."_s;
        QTest::newRow("web link only is no file")
            << itemWith({{PasteboardType::fileUrl, "https://example.org/\n"}}) << QString() << QString();
        // Stored, it would paste as two files.
        QTest::newRow("file name with a line break")
            << itemWith({{PasteboardType::fileUrl, "file:///tmp/a%0A/etc/passwd\n"}}) << QString()
            << QString();
    }

    void firstKindPresentIsCaptured()
    {
        QFETCH(PasteboardItem, item);
        QFETCH(QString, contentType);
        QFETCH(QString, content);
        copyAndTick(item);
        QTRY_COMPARE(
            awaitFuture(m_capture->store.fetchAllEntries()).entries.size(), contentType.isEmpty() ? 0 : 1);
        if (contentType.isEmpty())
            return;
        const ClipboardEntry entry = m_capture->stored().first();
        QCOMPARE(rawValue(entry.contentType), contentType);
        QCOMPARE(entry.sourceApp, editor.localizedName);
        QVERIFY(!entry.encryptedRich);
        if (entry.contentType == ContentType::image) {
            const QByteArray png
                = m_capture->encryption.decrypt(entry.encryptedContent).value_or(QByteArray());
            QVERIFY(png.startsWith("\x89PNG"));
            QCOMPARE(QImage::fromData(png).size(), QSize(8, 6));
            QVERIFY(!entry.encryptedPreview && !entry.encryptedSearchText);
        } else {
            QCOMPARE(m_capture->openText(entry.encryptedContent), content);
        }
        RawDatabase database(m_capture->databasePath());
        QCOMPARE(database.texts("SELECT detail FROM audit_log WHERE event_type = 'clipboard_captured'"),
            QStringList {contentType});
    }

    // The store keeps the picture; the history gets it without, so it is not
    // held twice.
    void largeCaptureIsPublishedWithoutItsContent()
    {
        QSignalSpy published(&m_capture->monitor, &ClipboardMonitor::latestEntryChanged);
        copyAndTick(PasteboardItem::fromPng(encodedImage(noiseImage(300, 200))));
        QVERIFY(published.wait(5000));
        const ClipboardEntry shown = published.first().first().value<ClipboardEntry>();
        const ClipboardEntry stored = m_capture->stored().first();
        QCOMPARE(shown.id, stored.id);
        QVERIFY(shown.encryptedContent.isEmpty());
        QCOMPARE(shown.contentSize(), stored.encryptedContent.size());
        QCOMPARE(QImage::fromData(m_capture->open(stored.encryptedContent)).size(), QSize(300, 200));
    }

    void oversizedOrBrokenImagesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("logLine");
        // One bit a pixel keeps the test picture small; its size is what counts.
        QImage huge(8000, 6000, QImage::Format_Mono);
        huge.fill(0);
        QTest::newRow("too many pixels") << encodedImage(
            huge) << u"[Vantorell] Clipboard image too large (8000×6000 pixels) — skipping capture"_s;
        QTest::newRow("undecodable") << "\x89PNG\r\n\x1a\n broken"_ba << QString();
        // Sniffed, it would be rendered, local picture and all.
        const QString local = m_files.filePath(u"local.png"_s);
        picture(8, 6).save(local);
        QTest::newRow("SVG offered as PNG")
            << u"<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
               u"width='8' "
               "height='6'><image xlink:href='%1' width='8' height='6'/></svg>"_s.arg(local)
                   .toUtf8()
            << QString();
    }

    void oversizedOrBrokenImagesAreSkipped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, logLine);
        LogCapture log;
        copyAndTick(itemWith({{PasteboardType::png, bytes}}));
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(m_capture->stored().size(), 0);
        QCOMPARE(monitorLines(log), logLine.isEmpty() ? QStringList {} : QStringList {logLine});
    }

    void recognizedTextBecomesPreviewAndSearchText()
    {
        m_capture->settings.setRecognizeTextInImages(true);
        copyAndTick(
            PasteboardItem::fromPng(encodedImage(textPicture(340, {u"Clear Glass"_s, u"Open Door"_s}))));

        const QList<FakeCaptureStateAccess::Replacement> &shown = m_capture->state.replacements;
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 60000);
        const ClipboardEntry stored = m_capture->stored().first();
        QCOMPARE(shown.first().id, stored.id);
        QCOMPARE(m_capture->openText(stored.encryptedPreview), u"Clear Glass Open Door"_s);
        QCOMPARE(m_capture->openText(stored.encryptedSearchText), u"clear glass\nopen door"_s);
        QCOMPARE(shown.first().encryptedSearchText, stored.encryptedSearchText);
    }

    // "Copy Text from Image" leaves the text for the next tick to capture.
    void textCopiedFromAnImageIsCapturedOnTheNextTick()
    {
        FakePasteAccess paste;
        FakeAlerts alerts;
        const EntryContentReader content(m_capture->store);
        EntryTools tools(paste, content, *m_pasteboard, alerts, [](const QByteArray &) {
            return QtFuture::makeReadyFuture(std::optional<QString>(u"Words in a picture"_s));
        });
        ClipboardEntry image;
        image.id = QUuid::createUuid();
        image.contentType = ContentType::image;
        image.createdAt = m_clock.now();
        image.encryptedContent = m_capture->encryption.encrypt(encodedImage(picture(8, 8))).value();

        tools.recognizeTextInEntry(image, true);
        QTRY_COMPARE(m_pasteboard->writes().size(), 1);
        m_capture->monitor.checkForChanges();
        QCOMPARE(m_capture->storedContents(), QStringList {u"Words in a picture"_s});
        QVERIFY(paste.pastes.isEmpty());
    }

    void repeatsAreDroppedByTrimmedDigest()
    {
        copyAndTick(u"  alpha\n"_s);
        copyAndTick(u"alpha"_s);
        copyAndTick(u"beta"_s);
        copyAndTick(u"alpha"_s);
        copyAndTick(u" \n\t"_s);
        QCOMPARE(m_capture->storedContents(), QStringList({u"  alpha\n"_s, u"beta"_s, u"alpha"_s}));

        m_capture->monitor.clearLastContentHash();
        copyAndTick(u"alpha"_s);
        QCOMPARE(m_capture->storedContents().size(), 4);
    }

    void previewsAndSearchTextsCountCharacters()
    {
        // A family emoji is five code points and one character.
        const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s;
        copyAndTick(family.repeated(120) + u"ÄÖ"_s.repeated(300));
        const ClipboardEntry entry = m_capture->stored().first();
        QCOMPARE(m_capture->openText(entry.encryptedPreview), family.repeated(100));
        QCOMPARE(
            m_capture->openText(entry.encryptedSearchText), family.repeated(120) + u"äö"_s.repeated(190));
    }

    void filePreviews_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("preview");
        QTest::newRow("one") << QStringList {u"file:///home/u/report.pdf"_s}
                             << QStringList {u"/home/u/report.pdf"_s} << u"report.pdf"_s;
        QTest::newRow("three") << QStringList {u"file:///d/a.txt"_s, u"file:///d/b.png"_s,
            u"file:///e/c.pdf"_s}
                               << QStringList {u"/d/a.txt"_s, u"/d/b.png"_s, u"/e/c.pdf"_s}
                               << u"3 files: a.txt, b.png, c.pdf"_s;
        QTest::newRow("folder with a trailing slash, among files")
            << QStringList {u"file:///home/u/reports/"_s, u"file:///home/u/a%20b.txt"_s}
            << QStringList {u"/home/u/reports/"_s, u"/home/u/a b.txt"_s} << u"2 files: reports, a b.txt"_s;
        QTest::newRow("local host named") << QStringList {u"file://localhost/home/u/a.txt"_s}
                                          << QStringList {u"/home/u/a.txt"_s} << u"a.txt"_s;
    }

    void filePreviews()
    {
        QFETCH(QStringList, urls);
        QFETCH(QStringList, paths);
        QFETCH(QString, preview);
        copyAndTick(itemWith({{PasteboardType::fileUrl, urls.join(u"\r\n"_s).toUtf8()}}));
        const ClipboardEntry entry = m_capture->stored().first();
        QCOMPARE(entry.contentType, ContentType::fileURL);
        QCOMPARE(m_capture->openText(entry.encryptedContent), paths.join(u'\n'));
        QCOMPARE(m_capture->openText(entry.encryptedPreview), preview);
        QCOMPARE(m_capture->openText(entry.encryptedSearchText), preview.toLower());
    }

    void trackingLinkIsCleanedOnThePasteboard()
    {
        copyAndTick(u"https://example.org/a?id=7&utm_source=mail"_s);
        QCOMPARE(m_pasteboard->writes(), QList {PasteboardItem::fromString(u"https://example.org/a?id=7"_s)});
        m_capture->monitor.checkForChanges();
        QCOMPARE(m_capture->storedContents(), QStringList {u"https://example.org/a?id=7"_s});
    }

    void trackingLinkBesideHtmlLeavesThePasteboard()
    {
        PasteboardItem item = PasteboardItem::fromString(u"see https://example.org/?fbclid=1"_s);
        item.setData(PasteboardType::html, "<a href=\"https://example.org/?fbclid=1\">see</a>");
        copyAndTick(item);
        QVERIFY(m_pasteboard->writes().isEmpty());
        QCOMPARE(m_capture->storedContents(), QStringList {u"see https://example.org/"_s});
    }

    void secretHandling_data()
    {
        QTest::addColumn<QString>("handling");
        QTest::addColumn<qint64>("expiryMinutes");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("sensitive");
        QTest::addColumn<qint64>("expiresAfterSeconds");
        QTest::newRow("lock, no expiry") << u"lock"_s << qint64(0) << true << true << qint64(-1);
        QTest::newRow("lock, 15 minutes") << u"lock"_s << qint64(15) << true << true << qint64(900);
        QTest::newRow("skip") << u"skip"_s << qint64(15) << false << false << qint64(-1);
        QTest::newRow("store") << u"store"_s << qint64(15) << true << false << qint64(-1);
        // From a hand-edited file; multiplied as it stands, it would overflow.
        QTest::newRow("lock, minutes past any calendar")
            << u"lock"_s << (qint64(1) << 62) << true << true << qint64(-2);
    }

    void secretHandling()
    {
        QFETCH(QString, handling);
        QFETCH(qint64, expiryMinutes);
        QFETCH(bool, stored);
        QFETCH(bool, sensitive);
        QFETCH(qint64, expiresAfterSeconds);
        m_capture->settings.setSecretHandling(*fromRawValue<SecretHandling>(handling));
        m_capture->settings.setSensitiveExpiryMinutes(expiryMinutes);
        copyAndTick(u"key: "_s + awsKey);
        const QList<ClipboardEntry> entries = m_capture->stored();
        QCOMPARE(entries.size(), stored ? 1 : 0);
        // Taken or not, the secret is remembered: a repeat is dropped.
        copyAndTick(u"key: "_s + awsKey);
        QCOMPARE(m_capture->stored().size(), entries.size());
        if (!stored)
            return;
        const ClipboardEntry &entry = entries.first();
        QCOMPARE(entry.isSensitive, sensitive);
        QCOMPARE(m_capture->openText(entry.encryptedPreview), u"key: "_s + awsKey);
        QCOMPARE(entry.encryptedSearchText.has_value(), !sensitive);
        if (expiresAfterSeconds == -2)
            QVERIFY(entry.createdAt.addYears(1000) < *entry.expiresAt);
        else if (expiresAfterSeconds < 0)
            QCOMPARE(entry.expiresAt, std::nullopt);
        else
            QCOMPARE(entry.createdAt.secsTo(*entry.expiresAt), expiresAfterSeconds);
    }

    void auditIsWrittenBeforePublicationAndSoundAfter()
    {
        m_capture->settings.setPlaySounds(true);
        RawDatabase database(m_capture->databasePath());
        qint64 auditsWhenPublished = -1;
        QStringList soundsWhenPublished {u"not published"_s};
        connect(&m_capture->monitor, &ClipboardMonitor::latestEntryChanged, this, [&] {
            auditsWhenPublished = database.count("SELECT COUNT(*) FROM audit_log");
            soundsWhenPublished = m_capture->sound.played;
        });
        copyAndTick(u"heard"_s);
        m_capture->settle();
        QCOMPARE(auditsWhenPublished, 1);
        QCOMPARE(soundsWhenPublished, QStringList {});
        QCOMPARE(m_capture->sound.played, QStringList {u"complete"_s});
    }

    void failedCaptureForgetsItsDigestForTheRetry_data()
    {
        QTest::addColumn<int>("keySize");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("key not loaded")
            << 0 << u"[Vantorell] Encryption not ready (master key not loaded) — skipping capture"_s;
        QTest::newRow("sealing fails") << 5 << u"[Vantorell] Failed to store clipboard item: "_s;
    }

    void failedCaptureForgetsItsDigestForTheRetry()
    {
        QFETCH(int, keySize);
        QFETCH(QString, logLine);
        LogCapture log;
        if (keySize == 0)
            m_capture->key.drop();
        else
            m_capture->key.set(SecureBytes(QByteArray(keySize, 'k')));
        copyAndTick(u"retried"_s);
        QCOMPARE(monitorLines(log).size(), 1);
        QVERIFY2(monitorLines(log).first().startsWith(logLine), qPrintable(monitorLines(log).first()));
        QCOMPARE(m_capture->monitor.lastContentHash(), std::nullopt);
        m_capture->unlock();
        copyAndTick(u"retried"_s);
        QCOMPARE(m_capture->storedContents(), QStringList {u"retried"_s});
    }

    void boundedTextCopies_data()
    {
        QTest::addColumn<PasteboardItem>("item");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("logLine");
        const QByteArray deep = "<ul><li>"_ba.repeated(20'000);
        QTest::newRow("html read off the main thread, in copy order")
            << itemWith({{PasteboardType::string, "<p>source</p>"}, {PasteboardType::html, "<p>read</p>"}})
            << u"read"_s << QString();
        QTest::newRow("html past the bounds, plain text taken")
            << itemWith({{PasteboardType::string, "<p>source</p>"}, {PasteboardType::html, deep}})
            << u"<p>source</p>"_s << QString();
        QTest::newRow("html past the bounds, blank plain text")
            << itemWith({{PasteboardType::string, " "}, {PasteboardType::html, deep}}) << QString()
            << u"[Vantorell] Copied HTML too large or too deeply nested to read — skipping capture"_s;
        QTest::newRow("text too long")
            << PasteboardItem::fromString(u"x"_s.repeated(ClipboardMonitor::maxTextLength + 1)) << QString()
            << u"[Vantorell] Copied text too long (%1 characters) — skipping capture"_s.arg(
                   ClipboardMonitor::maxTextLength + 1);
    }

    // A copy made while an earlier one is still read is stored after it.
    void boundedTextCopies()
    {
        QFETCH(PasteboardItem, item);
        QFETCH(QString, stored);
        QFETCH(QString, logLine);
        LogCapture log;
        QSignalSpy published(&m_capture->monitor, &ClipboardMonitor::latestEntryChanged);
        copyAndTick(item);
        copyAndTick(u"next"_s);
        const QStringList expected
            = stored.isEmpty() ? QStringList {u"next"_s} : QStringList {stored, u"next"_s};
        QTRY_COMPARE(published.size(), expected.size());
        QStringList previews;
        for (const QList<QVariant> &signal : published)
            previews.append(m_capture->openText(signal.first().value<ClipboardEntry>().encryptedPreview));
        QCOMPARE(previews, expected);
        QCOMPARE(monitorLines(log), logLine.isEmpty() ? QStringList {} : QStringList {logLine});
    }

    // As on a read-only file or a full disk: the application state is told
    // why until a copy is stored.
    void refusedInsertIsNeitherAuditedNorPublished()
    {
        copyAndTick(u"earlier"_s);
        m_capture->settle();
        QSignalSpy published(&m_capture->monitor, &ClipboardMonitor::latestEntryChanged);
        QVERIFY(awaitFuture(m_capture->store.execute(u"PRAGMA query_only = ON"_s)));
        LogCapture log;
        copyAndTick(u"refused"_s);
        m_capture->settle();
        const QString why = u"Database write failed: attempt to write a readonly database"_s;
        QVERIFY(log.contains(u"[Vantorell] Failed to store clipboard item: "_s + why));
        QCOMPARE(m_capture->state.copyRefusal, why);
        QCOMPARE(published.size(), 0);
        QVERIFY(awaitFuture(m_capture->store.execute(u"PRAGMA query_only = OFF"_s)));
        QCOMPARE(RawDatabase(m_capture->databasePath()).count("SELECT COUNT(*) FROM audit_log"), 1);
        copyAndTick(u"refused"_s);
        QCOMPARE(m_capture->storedContents(), (QStringList {u"earlier"_s, u"refused"_s}));
        QCOMPARE(published.size(), 1);
        QCOMPARE(m_capture->state.copyRefusal, QString());
    }

    void privateSessionKeepsTheCopyInMemory()
    {
        awaitFuture(m_capture->store.setSecureMode(true));
        copyAndTick(u"private"_s);
        QCOMPARE(m_capture->storedContents(), QStringList {u"private"_s});
        RawDatabase database(m_capture->databasePath());
        QCOMPARE(database.count("SELECT COUNT(*) FROM clipboard_entries"), 0);
        QCOMPARE(database.count("SELECT COUNT(*) FROM audit_log WHERE event_type = 'clipboard_captured'"), 0);
    }
};

QTEST_MAIN(ClipboardMonitorTest)
#include "tst_clipboardmonitor.moc"
