#include "shortcuts/settings_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "shortcuts/action.h"
#include "shortcuts/recorder_field.h"

namespace sv {

namespace {

// The design's sizes are logical pixels; Qt's points are 96/72 of those.
QFont fontOfSize(const QFont& base, double pixels, QFont::Weight weight = QFont::Normal) {
    // Needs the fractional setter: 17 pixels become 12.75 points and 11 become 8.25.
    QFont f = base;
    f.setPointSizeF(pixels * 72.0 / 96.0);
    f.setWeight(weight);
    return f;
}

// Compares the texts as written apart from case: "ctrl+z" equals "Ctrl+Z", but the same keys
// listed in another order do not match.
bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

SettingsView::SettingsView(const std::vector<Action>& actions, const Settings::HotkeyMap& current,
                           QWidget* parent)
    : QWidget(parent), draft_(current) {
    for (const Action& a : actions)
        labels_.emplace_back(a.id, a.label);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(8);

    auto* title = new QLabel(tr("Keyboard shortcuts"));
    title->setFont(fontOfSize(font(), 17, QFont::DemiBold));
    outer->addWidget(title);

    //: Under the title "Keyboard shortcuts": the shortcuts are global.
    auto* intro = new QLabel(tr("They work from any app, even while the toolbar is tucked away."));
    intro->setFont(fontOfSize(font(), 12));
    intro->setForegroundRole(QPalette::PlaceholderText);
    intro->setWordWrap(true);
    outer->addWidget(intro);

    //: A Wayland session: the desktop (KDE, GNOME) decides which keys run the shortcuts.
    desktopNote_ = new QLabel(
        tr("In this session the desktop owns these shortcuts. Keys set here are only suggestions: "
           "the desktop may keep keys of its own, shown under each action. Its own shortcut "
           "settings change them. They work all the time, also in cursor mode."));
    desktopNote_->setFont(fontOfSize(font(), 12));
    desktopNote_->setWordWrap(true);
    desktopNote_->hide();
    outer->addWidget(desktopNote_);
    //: Button: opens the desktop's own dialog for the shortcuts.
    configure_ = new QPushButton(tr("Change them in the desktop's settings…"));
    configure_->setAutoDefault(false);
    configure_->hide();
    connect(configure_, &QPushButton::clicked, this, [this] {
        if (onConfigure_) onConfigure_();
    });
    outer->addWidget(configure_, 0, Qt::AlignLeft);

    auto* scroll = scroll_ = new QScrollArea;
    scroll->setWidgetResizable(true);
    // Scroll bars only when the rows do not fit: the window makes room for them where the
    // screen has it (see fullHeight()).
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = list_ = new QWidget;
    auto* rowsLayout = new QVBoxLayout(list);
    rowsLayout->setContentsMargins(0, 0, 6, 0);
    rowsLayout->setSpacing(6);
    for (const Action& a : actions) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(QString::fromStdString(a.label));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row->addWidget(label, 1);
        auto* recorder = new RecorderField;
        recorder->setFixedSize(170, 24);
        const std::string id = a.id;
        recorder->onCombo = [this, id](const std::string& combo) { set(id, combo); };
        recorder->onError = [this](const std::string& text) { setMessage(text); };
        row->addWidget(recorder);
        auto* clear = new QPushButton(QStringLiteral("x"));
        //: Tooltip of the x button beside a shortcut: removes that shortcut.
        clear->setToolTip(tr("Clear"));
        clear->setFixedSize(28, 24);
        clear->setAutoDefault(false);
        clear->setFocusPolicy(Qt::NoFocus);
        connect(clear, &QPushButton::clicked, this, [this, id] { clearRow(id); });
        row->addWidget(clear);
        rowsLayout->addLayout(row);
        auto* desktop = new QLabel;
        desktop->setFont(fontOfSize(font(), 11));
        desktop->setForegroundRole(QPalette::PlaceholderText);
        desktop->setContentsMargins(12, 0, 0, 4);
        desktop->hide();
        rowsLayout->addWidget(desktop);
        auto* problem = new QLabel;
        problem->setFont(fontOfSize(font(), 11));
        problem->setContentsMargins(12, 0, 0, 4);
        problem->setWordWrap(true);
        problem->hide();
        rowsLayout->addWidget(problem);
        rows_.push_back({a.id, a.label, label, recorder, clear, desktop, problem});
    }
    //: Under the rows: which keys the program takes when. "Cursor mode" lets clicks
    //: through to the apps.
    liveNote_ = new QLabel(
        tr("Outside drawing (cursor mode, ink hidden) only the tool keys, the draw/cursor switch "
           "and show/hide ink stay taken."));
    liveNote_->setFont(fontOfSize(font(), 12));
    liveNote_->setForegroundRole(QPalette::PlaceholderText);
    liveNote_->setWordWrap(true);
    // With the rows, so that on a short screen it scrolls with them instead of taking their
    // room.
    rowsLayout->addWidget(liveNote_);
    rowsLayout->addStretch(1);
    scroll->setWidget(list);
    outer->addWidget(scroll, 1);

    messageLabel_ = new QLabel;
    messageLabel_->setFont(fontOfSize(font(), 12));
    messageLabel_->setWordWrap(true);
    QPalette red = messageLabel_->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x3B, 0x30));
    messageLabel_->setPalette(red);
    messageLabel_->hide();
    outer->addWidget(messageLabel_);

    auto* buttons = new QHBoxLayout;
    reset_ = new QPushButton(tr("Reset to defaults"));
    cancel_ = new QPushButton(tr("Cancel"));
    save_ = new QPushButton(tr("Save"));
    for (QPushButton* b : {reset_, cancel_})
        b->setAutoDefault(false);
    save_->setDefault(true);
    buttons->addWidget(reset_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    outer->addLayout(buttons);

    connect(reset_, &QPushButton::clicked, this, &SettingsView::resetToDefaults);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (onCancel) onCancel();
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        if (onSave) onSave(draft_);
    });
    refresh();
}

int SettingsView::preferredWidth() const {
    // The rows at their natural width, the vertical scroll bar and the outer margins; and
    // whatever else does not wrap (the buttons, in a language with long words) at its least.
    const QMargins outer = layout()->contentsMargins();
    const int rows = list_->sizeHint().width();
    const int bar = scroll_->verticalScrollBar()->sizeHint().width();
    // With margins of 16, rows of 380 and a bar of 14 the sum is 426, so 440 wins; rows of 420
    // give 466. The layout's own minimum is a separate candidate because the scroll area hides the
    // list's width from it.
    return std::max(
        {minimumWidth, outer.left() + rows + bar + outer.right(), layout()->minimumSize().width()});
}

int SettingsView::fullHeight(int width) const {
    // The layout's height at `width`, counting the rows at their whole height instead of the
    // scroll area's own size hint (which Qt caps at some lines of text).
    const QLayout* outer = layout();
    const int all = outer->hasHeightForWidth() ? outer->totalHeightForWidth(width)
                                               : outer->totalSizeHint().height();
    const int scrollHint = outer->itemAt(outer->indexOf(scroll_))->sizeHint().height();
    const QMargins margins = outer->contentsMargins();
    const int frame = 2 * scroll_->frameWidth();
    const int across = width - margins.left() - margins.right() - frame;
    const QSize least = list_->minimumSizeHint().expandedTo(list_->minimumSize());
    int rows = least.height();
    if (list_->hasHeightForWidth())
        rows = std::max(rows, list_->heightForWidth(std::max(across, least.width())));
    // Rows wider than the window scroll sideways, with a bar under them.
    if (least.width() > across) rows += scroll_->horizontalScrollBar()->sizeHint().height();
    return all - scrollHint + rows + frame;
}

// Null when no row has this id, as in the other lookups by id.
QLabel* SettingsView::label(const std::string& id) const {
    for (const Row& r : rows_) {
        if (r.id == id) return r.text;
    }
    return nullptr;
}

QLabel* SettingsView::desktopTrigger(const std::string& id) const {
    for (const Row& r : rows_) {
        if (r.id == id) return r.desktop;
    }
    return nullptr;
}

void SettingsView::showDesktopTriggers(const std::map<std::string, std::string>& triggers,
                                       std::function<void()> configure) {
    desktopNote_->show();
    // The desktop's keys cannot be given back to the apps outside drawing.
    liveNote_->hide();
    onConfigure_ = std::move(configure);
    configure_->setVisible(static_cast<bool>(onConfigure_));
    for (const Row& r : rows_) {
        const auto it = triggers.find(r.id);
        const bool has = it != triggers.end() && !it->second.empty();
        //: Under an action: the key the desktop runs it with (a key name such as Meta+P).
        r.desktop->setText(has ? tr("The desktop uses: %1").arg(QString::fromStdString(it->second))
                               : tr("The desktop uses: no key"));
        r.desktop->show();
    }
}

// Affects display only; the draft keeps its texts unchanged.
void SettingsView::setKeyLabel(Hotkey::KeyLabel label) {
    keyLabel_ = std::move(label);
    refresh();
}

void SettingsView::addSection(QWidget* section) {
    auto* outer = static_cast<QVBoxLayout*>(layout());
    // The scroll area's index is looked up each time, so several sections end up above the list in
    // the order they were added.
    outer->insertWidget(outer->indexOf(scroll_), section);
}

RecorderField* SettingsView::recorder(const std::string& id) const {
    for (const Row& r : rows_) {
        if (r.id == id) return r.recorder;
    }
    return nullptr;
}

QPushButton* SettingsView::clearButton(const std::string& id) const {
    for (const Row& r : rows_) {
        if (r.id == id) return r.clear;
    }
    return nullptr;
}

void SettingsView::set(const std::string& id, const std::string& combo) {
    // An empty combo skips the duplicate check, since any number of actions may have no shortcut.
    if (!combo.empty()) {
        for (const auto& [other, text] : draft_) {
            // The row's own entry is skipped, so recording the same shortcut again is accepted.
            if (other == id || !equalIgnoringCase(text, combo)) continue;
            // The id stands in for the name when the draft holds an entry that no action in the
            // table matches.
            std::string label = other;
            for (const auto& [actionId, actionLabel] : labels_) {
                if (actionId == other) {
                    label = actionLabel;
                    break;
                }
            }
            //: %1 is a shortcut such as Ctrl+Shift+Z, %2 the name of another action.
            setMessage(tr("%1 is already used by \"%2\". Change or clear that one first.")
                           .arg(QString::fromStdString(shown(combo)), QString::fromStdString(label))
                           .toStdString());
            // Leaves before the draft is touched, so a refused combo changes nothing but the
            // message.
            return;
        }
    }
    setMessage("");
    draft_[id] = combo;
    refresh();
}

// Stores an empty text instead of erasing the entry: by the contract of Settings::decode, a
// missing identifier would get its default back on the next load.
void SettingsView::clearRow(const std::string& id) {
    // The x button clears the shortcut and leaves any message as it is.
    draft_[id] = "";
    refresh();
}

void SettingsView::resetToDefaults() {
    // Replaces the whole draft, not just the visible rows; the saved settings change only if Save
    // follows.
    draft_ = Settings::defaultHotkeys();
    setMessage("");
    refresh();
}

void SettingsView::setMessage(std::string text) {
    message_ = std::move(text);
    messageLabel_->setText(QString::fromStdString(message_));
    messageLabel_->setVisible(!message_.empty());
}

void SettingsView::refresh() {
    for (const Row& r : rows_) {
        const auto it = draft_.find(r.id);
        const std::string text = it == draft_.end() ? std::string() : it->second;
        r.recorder->setShortcut(shown(text));
        const auto bad = unavailable_.find(r.id);
        // The note depends on the exact text that failed. If Ctrl+Shift+Z failed, recording
        // Ctrl+Shift+X hides the note, and returning to Ctrl+Shift+Z brings it back.
        const bool stillBad = bad != unavailable_.end() && bad->second.first == text;
        if (stillBad) {
            //: %1 is a shortcut such as Ctrl+Shift+Z, %2 why it does not work: "is held by
            //: another program or has no key on this keyboard" (the rest of a sentence whose
            //: subject is the shortcut).
            r.problem->setText(tr("Does not work: %1 %2.")
                                   .arg(QString::fromStdString(shown(text)),
                                        QString::fromStdString(bad->second.second)));
        }
        r.problem->setVisible(stillBad);
    }
}

// Pairs each reason with the text the draft holds now, so call it while the draft still has the
// shortcuts that were tried. Each call replaces the earlier reasons, and an empty map removes
// every note.
void SettingsView::showUnavailable(const std::map<std::string, std::string>& reasons) {
    unavailable_.clear();
    for (const auto& [id, why] : reasons) {
        const auto it = draft_.find(id);
        if (it != draft_.end()) unavailable_[id] = {it->second, why};
    }
    refresh();
}

// The label exists even when the shortcut works and may still hold an old text, so its visibility
// is what tells whether there is a problem.
QLabel* SettingsView::unavailableNote(const std::string& id) const {
    for (const Row& r : rows_) {
        if (r.id == id) return r.problem;
    }
    return nullptr;
}

}  // namespace sv
