#pragma once
// What the audio page's processing rows hand to the media helper, kept
// from start-up on whether or not the page was ever shown: the stored
// choices at start, the service's configuration each time it is updated.
// The settings window owns one for its page, which is built on first use;
// the page shows the rows from it.

#include <QObject>

class AudioProcessingOptions : public QObject {
    Q_OBJECT
public:
    // Applies the stored noise suppression, enhancement and speaking mode
    // and reads the enhancement configuration, as the page's construction did.
    explicit AudioProcessingOptions(QObject* parent = nullptr);

    // The service's configuration read anew; true when read through.
    bool ParseAINS();
    bool ParseAudioEnhance();
    // The enhancement value in force: the user's stored one, else the
    // service's default for this version.
    int enhanceValue() const;

    // Hand the stored choices to the media helper: noise suppression (off
    // when not offered), enhancement (when offered), speaking mode.
    void applyAins() const;
    void applyEnhance() const;
    void applySpeakMode() const;

signals:
    // A configuration update: noise suppression read and both applied, the
    // enhancement configuration not yet read.
    void ainsApplied();
    // The update done.
    void configUpdated();

private:
    void onSysConfigUpdated();

    // The service's enhancement default for this version, from the last
    // configuration read through; the user's choice goes before it.
    int m_iEnhanceDefault = 0;
};
