/*
 * Builds two things from one list macro: a named character array for each image, and the array
 * kAll that points at all of them in list order. The list is expanded twice, each time with a
 * different small macro passed in as X, so a new line in it yields both the constant and its place
 * in kAll, and neither can be forgotten. All of it is fixed at compile time: nothing here opens an
 * image or knows which skin is in use. Code that joins a constant with the skin folder gets the
 * path for the current skin.
 */
#pragma once
// Images of the palette's skin folder (ImagePath(): ":/Image/skin2/" for the
// new skin, ":/Image/" for the other) that the sources name by their path
// inside it and join with that folder at run time. The sources name them by
// these constants only, so that this one list holds every such image: the
// check that every named resource is built in reads it, for both skins.

namespace SkinImages {

// Each entry is an identifier, unique within the namespace, and a path without a leading slash, as
// the folder put before it already ends in one: ":/Image/skin2/" and "video/chkbox_selected.svg"
// give ":/Image/skin2/video/chkbox_selected.svg". Resource paths are case-sensitive, so the
// spelling must match the resource exactly. Every line but the last needs its closing backslash
// with nothing after it. A "//" comment between entries would swallow the rest of the list,
// because lines are joined before comments are removed. A repeated identifier fails to compile,
// while a repeated path compiles and appears twice in kAll.
#define ZEL_SKIN_IMAGES(X) \
    X(kAttendeeCameraClose, "AttendeeCameraClose.svg") \
    X(kAttendeeCameraOpen, "AttendeeCameraOpen.svg") \
    X(kAttendeeMicClose, "AttendeeMicClose.svg") \
    X(kAttendeeMicOpen, "AttendeeMicOpen.svg") \
    X(kArrowDown, "VideoSvg/arrow_down.svg") \
    X(kArrowRight, "VideoSvg/arrow_right.svg") \
    X(kAudioSettings, "VideoSvg/audio_settings.svg") \
    X(kBtnZimuClose, "VideoSvg/btn_zimu_close.svg") \
    X(kBtnZimuSet, "VideoSvg/btn_zimu_set.svg") \
    X(kBtnZimuSideWin, "VideoSvg/btn_zimu_side_win.svg") \
    X(kBtnApplyAgree, "VideoSvg/BtnApplyAgree.svg") \
    X(kBtnApplyRefuse, "VideoSvg/BtnApplyRefuse.svg") \
    X(kBtnmenuAttendeeNormal, "VideoSvg/btnmenu_attendee_normal.svg") \
    X(kBtnmenuAttendeeOn, "VideoSvg/btnmenu_attendee_on.svg") \
    X(kIcoChoseWhite, "VideoSvg/ico_chose_white.svg") \
    X(kIcoMoreAi, "VideoSvg/ico_more_ai.svg") \
    X(kIcoMoreZimu, "VideoSvg/ico_more_zimu.svg") \
    X(kMeetingLock16, "VideoSvg/meeting_lock_16.svg") \
    X(kMeetingLock20, "VideoSvg/meeting_lock_20.svg") \
    X(kMeetingLockAttendee, "VideoSvg/meeting_lock_attendee.svg") \
    X(kMenuAdmin, "VideoSvg/menu_admin.svg") \
    X(kMenuAudience, "VideoSvg/menu_audience.svg") \
    X(kMenuAudioOff, "VideoSvg/menu_audio_off.svg") \
    X(kMenuAudioOn, "VideoSvg/menu_audio_on.svg") \
    X(kMenuCameraClose, "VideoSvg/menu_camera_close.svg") \
    X(kMenuCameraOpen, "VideoSvg/menu_camera_open.svg") \
    X(kMenuCameraOpen2, "VideoSvg/menu_camera_open2.svg") \
    X(kMenuChat, "VideoSvg/menu_chat.svg") \
    X(kMenuCheckin, "VideoSvg/menu_checkin.svg") \
    X(kMenuCheckinDevPC, "VideoSvg/menu_checkin_devPC.svg") \
    X(kMenuCheckinDevPhone, "VideoSvg/menu_checkin_devPhone.svg") \
    X(kMenuCheckinDevScreen, "VideoSvg/menu_checkin_devScreen.svg") \
    X(kMenuCheckinDevTV, "VideoSvg/menu_checkin_devTV.svg") \
    X(kMenuCheckinDevWEB, "VideoSvg/menu_checkin_devWEB.svg") \
    X(kMenuControlassistant, "VideoSvg/menu_controlassistant.svg") \
    X(kMenuGroupdiscussion, "VideoSvg/menu_groupdiscussion.svg") \
    X(kMenuGuest, "VideoSvg/menu_guest.svg") \
    X(kMenuHost, "VideoSvg/menu_host.svg") \
    X(kMenuKickout, "VideoSvg/menu_kickout.svg") \
    X(kMenuLockAll, "VideoSvg/menu_lock_all.svg") \
    X(kMenuLookLock, "VideoSvg/menu_look_lock.svg") \
    X(kMenuModifyName, "VideoSvg/menu_modify_name.svg") \
    X(kMenumoreMeetingset, "VideoSvg/menumore_meetingset.svg") \
    X(kMenumoreRecord, "VideoSvg/menumore_record.svg") \
    X(kMenumoreZimu2, "VideoSvg/menumore_zimu2.svg") \
    X(kQosAudioNone, "VideoSvg/qos_audio_none.svg") \
    X(kQosAudioOff, "VideoSvg/qos_audio_off.svg") \
    X(kQosAudioOn, "VideoSvg/qos_audio_on.svg") \
    X(kQosCameraNone, "VideoSvg/qos_camera_none.svg") \
    X(kQosCameraOff, "VideoSvg/qos_camera_off.svg") \
    X(kQosCameraOn, "VideoSvg/qos_camera_on.svg") \
    X(kScreen2LayoutDiv6, "VideoSvg/screen2_layout_div6.svg") \
    X(kScreen2LayoutDiv8, "VideoSvg/screen2_layout_div8.svg") \
    X(kScreen2LayoutEqual, "VideoSvg/screen2_layout_equal.svg") \
    X(kScreen2LayoutFocus1, "VideoSvg/screen2_layout_focus1.svg") \
    X(kScreen2LayoutFocus2, "VideoSvg/screen2_layout_focus2.svg") \
    X(kScreen2LayoutFocus3, "VideoSvg/screen2_layout_focus3.svg") \
    X(kScreen2LayoutFocus4, "VideoSvg/screen2_layout_focus4.svg") \
    X(kScreen2LayoutPicinpic, "VideoSvg/screen2_layout_picinpic.svg") \
    X(kShareToolEndshare, "VideoSvg/shareTool_endshare.svg") \
    X(kSigninJump, "VideoSvg/signin_jump.svg") \
    X(kSigninTag2, "VideoSvg/signin_tag2.svg") \
    X(kToolButtonArrow, "VideoSvg/tool_button_arrow.svg") \
    X(kToolButtonArrowUp, "VideoSvg/tool_button_arrow_up.svg") \
    X(kToolButtonAttendee, "VideoSvg/tool_button_attendee.svg") \
    X(kToolButtonAudionone, "VideoSvg/tool_button_audionone.svg") \
    X(kToolButtonAudionone2, "VideoSvg/tool_button_audionone2.svg") \
    X(kToolButtonAudiooff2, "VideoSvg/tool_button_audiooff2.svg") \
    X(kToolButtonAudioon2, "VideoSvg/tool_button_audioon2.svg") \
    X(kToolButtonCameranone, "VideoSvg/tool_button_cameranone.svg") \
    X(kToolButtonCameranone2, "VideoSvg/tool_button_cameranone2.svg") \
    X(kToolButtonCameraoff, "VideoSvg/tool_button_cameraoff.svg") \
    X(kToolButtonCameraon, "VideoSvg/tool_button_cameraon.svg") \
    X(kToolButtonChat, "VideoSvg/tool_button_chat.svg") \
    X(kToolButtonDualscreen, "VideoSvg/tool_button_dualscreen.svg") \
    X(kToolButtonEnd, "VideoSvg/tool_button_end.svg") \
    X(kToolButtonExitgroup, "VideoSvg/tool_button_exitgroup.svg") \
    X(kToolButtonHelp, "VideoSvg/tool_button_help.svg") \
    X(kToolButtonInvate, "VideoSvg/tool_button_invate.svg") \
    X(kToolButtonLayout, "VideoSvg/tool_button_layout.svg") \
    X(kToolButtonMore, "VideoSvg/tool_button_more.svg") \
    X(kToolButtonShareon2, "VideoSvg/tool_button_shareon2.svg") \
    X(kToolButtonSpeakoff, "VideoSvg/tool_button_speakoff.svg") \
    X(kToolButtonSpeakon, "VideoSvg/tool_button_speakon.svg") \
    X(kComboBoxSelectTag, "mainUiSvg/comboBox_select_tag.svg") \
    X(kMeetingTips, "mainUiSvg/MeetingTips.svg") \
    X(kNoDevSpeaker3, "mainUiSvg/NoDev_Speaker3.svg") \
    X(kCanhuizhegengduo, "video/canhuizhegengduo.svg") \
    X(kChkboxSelected, "video/chkbox_selected.svg") \
    X(kChkboxUnselected, "video/chkbox_unselected.svg")

// Turns X(kArrowDown, "VideoSvg/arrow_down.svg") into a definition of kArrowDown as an array of 24
// characters, 23 for the path and one for the ending null. With inline, every source file that
// includes the header shares one object for each name, so the addresses held in kAll are the same
// throughout the program.
#define ZEL_SKIN_IMAGE_CONSTANT(name, path) inline constexpr char name[] = path;
// This expansion has to come before the one that fills kAll, whose initialiser refers to the
// constants by name. No semicolon follows, since the macro supplies one after each definition. In
// kAll the arrays become pointers to static storage, valid for the whole run, and its length
// follows from the list, so no count has to be kept in step.
ZEL_SKIN_IMAGES(ZEL_SKIN_IMAGE_CONSTANT)
#undef ZEL_SKIN_IMAGE_CONSTANT

#define ZEL_SKIN_IMAGE_ENTRY(name, path) name,
inline constexpr const char* kAll[] = {ZEL_SKIN_IMAGES(ZEL_SKIN_IMAGE_ENTRY)};
#undef ZEL_SKIN_IMAGE_ENTRY

} // namespace SkinImages
