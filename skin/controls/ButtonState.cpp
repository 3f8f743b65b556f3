/*
 * Pure rules of a skinned button that need no window: which types are check-like and how many
 * image sets each gets, the DrawText alignment read from the style bits, the visual state, and the
 * image slot and caption colour it selects. They also give the caption and icon placement, and the
 * check-state change on a left-button release. At each paint ButtonDrawState comes from the
 * owner-draw item state. ButtonVisualState then combines it with hover and feeds both
 * ButtonImageSlot and ButtonTextColor. ButtonTextRect and ButtonIconPosition read the same
 * alignment word.
 */
#include "skin/controls/ButtonState.h"

bool IsCheckLikeButton(int type) {
    switch (type) {
    case kSkinBsCheckBox:
    case kSkinBsAutoCheckBox:
    case kSkinBsRadioButton:
    case kSkinBs3State:
    case kSkinBsAuto3State:
    case kSkinBsAutoRadioButton: return true;
    default: return false;
    }
}

bool IsRadioButton(int type) { return type == kSkinBsRadioButton || type == kSkinBsAutoRadioButton; }

int ButtonImageSetCount(int type) {
    // The three-state types are tested first because IsCheckLikeButton is also true for them and
    // would give them 2.
    if (type == kSkinBs3State || type == kSkinBsAuto3State) return 3;
    if (IsCheckLikeButton(type)) return 2;
    return 1;
}

int InitialCheckImage(int checkState, int imageSets) {
    // An out-of-range state gives -1, for example checkState 2 (indeterminate) with only 2 image
    // sets.
    return checkState >= 0 && checkState < imageSets ? checkState : -1;
}

std::uint32_t ButtonTextAlign(std::uint32_t style, int type) {
    std::uint32_t align;
    // kSkinBsCenter (0x300) is both the left and right bits, so it must be tested for equality
    // before the lone right bit. With no alignment bit, a push-like type centres and a check-like
    // type falls to the left.
    if ((style & kSkinBsCenter) == kSkinBsCenter)
        align = kSkinDtCenter;  // NOLINT(bugprone-branch-clone): the bits in order of precedence
    else if (style & kSkinBsRight)
        align = kSkinDtRight;
    else if (!IsCheckLikeButton(type) && !(style & kSkinBsLeft))
        align = kSkinDtCenter;
    else
        align = kSkinDtLeft;

    // Vertical works the same way: kSkinBsVCenter (0xC00) is top and bottom together, and with
    // neither bit the caption is vertically centred.
    if ((style & kSkinBsVCenter) == kSkinBsVCenter)
        align |= kSkinDtVCenter;  // NOLINT(bugprone-branch-clone): both bits or neither; precedence order
    else if (style & kSkinBsBottom)
        align |= kSkinDtBottom;
    else if (style & kSkinBsTop)
        align |= kSkinDtTop;
    else
        align |= kSkinDtVCenter;
    return align;
}

ButtonDrawState UpdateDrawState(std::uint32_t itemState, std::uint32_t style, int type) {
    ButtonDrawState state;
    state.pressed = (itemState & kSkinOdsSelected) != 0;
    state.focused = (itemState & kSkinOdsFocus) != 0;
    state.grayed = (itemState & kSkinOdsDisabled) != 0;
    state.textAlign = ButtonTextAlign(style, type);
    return state;
}

ButtonVisual ButtonVisualState(bool grayed, bool mouseOver, bool focused, bool pressed) {
    if (grayed) return ButtonVisual::Disabled;
    // Pressed counts only while hovered or focused, so a selected button that is neither shows
    // Normal.
    if (!mouseOver && !focused) return ButtonVisual::Normal;
    if (pressed) return ButtonVisual::Pressed;
    return ButtonVisual::Active;
}

int ButtonImageSlot(ButtonVisual visual, bool pressedSlotEmpty) {
    switch (visual) {
    case ButtonVisual::Disabled: return kSkinImageDisabled;
    case ButtonVisual::Normal: return kSkinImageNormal;
    case ButtonVisual::Pressed: return pressedSlotEmpty ? kSkinImageActive : kSkinImagePressed;
    case ButtonVisual::Active: break;
    }
    // Active and any value outside the enum end here.
    return kSkinImageActive;
}

SkinColorRef ButtonTextColor(ButtonVisual visual, const ButtonTextColors& colors, SkinColorRef grayText) {
    switch (visual) {
    case ButtonVisual::Disabled: return grayText;
    case ButtonVisual::Normal: return colors.normal;
    case ButtonVisual::Pressed: return colors.pressed;
    case ButtonVisual::Active: break;
    }
    return colors.active;
}

int ButtonTextMargin(int type) { return IsCheckLikeButton(type) ? 5 : 2; }

SkinRect ButtonTextRect(SkinRect item, std::uint32_t align, int type, int cxIcon, int cyIcon) {
    const int margin = ButtonTextMargin(type);
    // The icon's width is taken out only when it sits beside a vertically centred caption. A top
    // or bottom icon takes its height instead, below.
    const int beside = (align & kSkinDtVCenter) ? cxIcon : 0;
    SkinRect rc = item;
    if (align & kSkinDtCenter) {
        // centred: both edges stay
    } else if (align & kSkinDtRight) {
        rc.right -= margin + beside;
    } else {
        // Example: a left-aligned check box with cxIcon 16 and item.left 0 gets rc.left = 0 + 5 +
        // 16 = 21.
        rc.left += margin + beside;
    }
    if (align & kSkinDtVCenter) {
        // vertically centred: both edges stay
    } else if (align & kSkinDtBottom) {
        rc.bottom -= cyIcon + 2;
    } else {
        // Example: top alignment with cyIcon 16 moves rc.top down by 18.
        rc.top += cyIcon + 2;
    }
    return rc;
}

std::uint32_t ButtonTextFormat(std::uint32_t align, const char* text) {
    bool lineFeed = false;
    // The p test lets a null text through as having no line feed, so it gets DT_SINGLELINE.
    for (const char* p = text; p && *p; ++p) {
        if (*p == '\n') {
            lineFeed = true;
            break;
        }
    }
    return lineFeed ? align : align | kSkinDtSingleLine;
}

SkinPoint ButtonIconPosition(SkinRect rc, std::uint32_t align, int cxIcon, int cyIcon) {
    SkinPoint at{rc.left, rc.top};
    if (align & kSkinDtCenter)
        at.x = rc.left + (rc.right - cxIcon - rc.left) / 2;
    else if (align & kSkinDtRight)
        at.x = rc.right - cxIcon;
    // Centring example: rc.left 0, rc.right 100 and cxIcon 16 give at.x = 42.
    if (align & kSkinDtVCenter)
        at.y = rc.top + (rc.bottom - cyIcon - rc.top) / 2;
    else if (align & kSkinDtBottom)
        at.y = rc.bottom - cyIcon;
    return at;
}

bool ButtonDrawsBorder(bool showBorder, int type) {
    return showBorder && (type == kSkinBsPushButton || type == kSkinBsDefPushButton);
}

ButtonReleaseResult ButtonCheckAfterRelease(int type, bool mouseOver, int curImage, int imageSets) {
    // Unless a branch changes it, the result keeps curImage and changes nothing.
    ButtonReleaseResult result{false, curImage, false};
    if (!mouseOver) return result;
    if (type == kSkinBsAutoCheckBox || type == kSkinBsAuto3State) {
        // A control that has no image sets yet has no state to cycle.
        if (imageSets <= 0) return result;
        // Cycles the sets: an automatic check box goes 0, 1, 0 and a three-state one goes 0, 1, 2,
        // 0.
        const int next = (curImage + 1) % imageSets;
        // A negative curImage gives a negative remainder, which this test rejects.
        if (next >= 0 && next < imageSets) {
            result.changed = true;
            result.newImage = next;
        }
    } else if (type == kSkinBsAutoRadioButton) {
        // The group is still cleared when the radio has a single set, as long as the release was
        // over it.
        if (imageSets > 1) {
            result.changed = true;
            result.newImage = kSkinChecked;
        }
        result.clearGroup = true;
    }
    return result;
}

bool IsSkinnedAutoRadio(std::uint32_t style, std::intptr_t userData, int imageSets) {
    // The user data holds the type because SkinButton's PreSubclassWindow stores its original type
    // there before turning it owner-drawn.
    return (style & kSkinBsTypeMask) == kSkinBsOwnerDraw && userData == kSkinBsAutoRadioButton && imageSets > 0;
}

std::uint8_t ButtonIconExtent(std::int32_t hotspot) {
    // The hotspot is doubled and only the low 8 bits are kept: 8 gives 16, 200 gives 144.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(hotspot) * 2u);
}

bool ButtonFrameState(bool radio, bool mask, int set, int slot, bool flat, std::uint32_t* state) {
    const int sets = radio ? 2 : 3;
    if (set < 0 || set >= sets || slot < 0 || slot >= kSkinImageSlotCount) return false;
    if (mask && !radio) return false;  // check boxes keep their all-black mask
    if (slot == kSkinImageNormal) return false;

    // Indexed by image set: unchecked, checked, indeterminate.
    static const std::uint32_t kCheckSets[3] = {
        kSkinDfcsButtonCheck,
        kSkinDfcsButtonCheck | kSkinDfcsChecked,
        kSkinDfcsButton3State | kSkinDfcsChecked,
    };
    std::uint32_t value;
    if (radio) {
        // Only set 1 of a radio button is drawn checked.
        value = (mask ? kSkinDfcsButtonRadioMask : kSkinDfcsButtonRadioImage) | (set == 1 ? kSkinDfcsChecked : 0u);
    } else {
        value = kCheckSets[set];
    }
    // The slot adds the pushed or inactive look on top of the set's state.
    if (slot == kSkinImagePressed) value |= kSkinDfcsPushed;
    if (slot == kSkinImageDisabled) value |= kSkinDfcsInactive;
    if (flat) value |= kSkinDfcsFlat;
    *state = value;
    return true;
}
