// The binding classes the game's code is written against, all in one
// table: every class is generated once, in the namespace of its package,
// and registered by that package's binder alone; a binder registers no
// class beyond the table except the package's own row items listed next to
// it. Also the magic-card clip of "Animations", whose binder the game never
// runs, so it is a plain component everywhere until a test runs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/TypeName.h"
#include "platform/gui/Binding.h"
#include "platform/gui/ItemDescription.h"
#include "platform/gui/UIObjectFactory.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "ui/Animations/AnimationsBinder.h"
#include "ui/Animations/UI_MoKamc.h"
#include "ui/Maps/MapsBinder.h"
#include "ui/Maps/UI_CardSmaple.h"
#include "ui/Maps/UI_CardSmaple1.h"
#include "ui/Maps/UI_CiZuKa.h"
#include "ui/Maps/UI_CiZuKaFan.h"
#include "ui/Maps/UI_Component2.h"
#include "ui/Maps/UI_Component31.h"
#include "ui/Maps/UI_Component32.h"
#include "ui/Maps/UI_Component4.h"
#include "ui/Maps/UI_DanCiBeibg.h"
#include "ui/Maps/UI_DanCiKaBei.h"
#include "ui/Maps/UI_DanCiKaBeit.h"
#include "ui/Maps/UI_DanCiKaZheng.h"
#include "ui/Maps/UI_DanCiKaZhengt.h"
#include "ui/Maps/UI_DanCiZhengbg.h"
#include "ui/Maps/UI_DongCiKa.h"
#include "ui/Maps/UI_DongCiKaFan.h"
#include "ui/Maps/UI_FuCiKa.h"
#include "ui/Maps/UI_FuCiKaFan.h"
#include "ui/Maps/UI_GuaiShou.h"
#include "ui/Maps/UI_MingCiKa.h"
#include "ui/Maps/UI_MingCiKaFan.h"
#include "ui/Maps/UI_MoKas.h"
#include "ui/Maps/UI_MoKas1.h"
#include "ui/Maps/UI_MoKast.h"
#include "ui/Maps/UI_QingJingKaQiPao.h"
#include "ui/Maps/UI_TaLeiKa.h"
#include "ui/Maps/UI_TaLeiKaFan.h"
#include "ui/Maps/UI_XiaoCiZuKa.h"
#include "ui/Maps/UI_XiaoCiZuKa12.h"
#include "ui/Maps/UI_XiaoDongCiKa.h"
#include "ui/Maps/UI_XiaoDongCiKa11.h"
#include "ui/Maps/UI_XiaoDongCiKa12.h"
#include "ui/Maps/UI_XiaoFuCiKa.h"
#include "ui/Maps/UI_XiaoFuCiKa21.h"
#include "ui/Maps/UI_XiaoMingCiKa.h"
#include "ui/Maps/UI_XiaoMingCiKa12.h"
#include "ui/Maps/UI_XiaoTaLeiKa.h"
#include "ui/Maps/UI_XiaoTaLeiKa12.h"
#include "ui/Maps/UI_XiaoXingRongCiKa.h"
#include "ui/Maps/UI_XiaoXingRongCiKa12.h"
#include "ui/Maps/UI_XingRongCiKa.h"
#include "ui/Maps/UI_XingRongCiKaFan.h"
#include "ui/Maps/UI_unit_ChengShi.h"
#include "ui/Maps/UI_unit_ChengShi1.h"
#include "ui/TestUI/TestUIBinder.h"
#include "ui/TestUI/UI_ContextTest.h"
#include "ui/TestUI/UI_Item.h"
#include "ui/TestUI/UI_ScrollBar_HZ.h"
#include "ui/TestUI/UI_ScrollBar_VT.h"
#include "ui/ViewCom/UI_1DuanJuKamc.h"
#include "ui/ViewCom/UI_1nj1.h"
#include "ui/ViewCom/UI_ASKbtn.h"
#include "ui/ViewCom/UI_AddAddress.h"
#include "ui/ViewCom/UI_AddAddressH.h"
#include "ui/ViewCom/UI_AddressPopup.h"
#include "ui/ViewCom/UI_AddressPopupH.h"
#include "ui/ViewCom/UI_AdvertisementPopup.h"
#include "ui/ViewCom/UI_Alert.h"
#include "ui/ViewCom/UI_AlertS.h"
#include "ui/ViewCom/UI_AnNiuXiaoXi.h"
#include "ui/ViewCom/UI_BackgroundItem.h"
#include "ui/ViewCom/UI_BangDingJieBangShouJi.h"
#include "ui/ViewCom/UI_BiaoZhunbtn.h"
#include "ui/ViewCom/UI_BiaoZhunbtn1.h"
#include "ui/ViewCom/UI_BindPhone.h"
#include "ui/ViewCom/UI_BindPhoneOtherLogin.h"
#include "ui/ViewCom/UI_BirdDGAni.h"
#include "ui/ViewCom/UI_BloodScreen.h"
#include "ui/ViewCom/UI_BoPu.h"
#include "ui/ViewCom/UI_Button5.h"
#include "ui/ViewCom/UI_CItyItem.h"
#include "ui/ViewCom/UI_Card.h"
#include "ui/ViewCom/UI_Card2.h"
#include "ui/ViewCom/UI_CardType.h"
#include "ui/ViewCom/UI_CePingDanChuang.h"
#include "ui/ViewCom/UI_CiJuQieHuanmc.h"
#include "ui/ViewCom/UI_CiXing.h"
#include "ui/ViewCom/UI_CoinGroup.h"
#include "ui/ViewCom/UI_ComboBox1_popup.h"
#include "ui/ViewCom/UI_Compass.h"
#include "ui/ViewCom/UI_Component1.h"
#include "ui/ViewCom/UI_Component13.h"
#include "ui/ViewCom/UI_Component14.h"
#include "ui/ViewCom/UI_Component15.h"
#include "ui/ViewCom/UI_Component16.h"
#include "ui/ViewCom/UI_Component17.h"
#include "ui/ViewCom/UI_Component2.h"
#include "ui/ViewCom/UI_Component20.h"
#include "ui/ViewCom/UI_Component23.h"
#include "ui/ViewCom/UI_Component24.h"
#include "ui/ViewCom/UI_Component25.h"
#include "ui/ViewCom/UI_Component26.h"
#include "ui/ViewCom/UI_Component27.h"
#include "ui/ViewCom/UI_Component28.h"
#include "ui/ViewCom/UI_Component29.h"
#include "ui/ViewCom/UI_Component30.h"
#include "ui/ViewCom/UI_Component31.h"
#include "ui/ViewCom/UI_Component32.h"
#include "ui/ViewCom/UI_Component4.h"
#include "ui/ViewCom/UI_Component5.h"
#include "ui/ViewCom/UI_Component8.h"
#include "ui/ViewCom/UI_Component9.h"
#include "ui/ViewCom/UI_CoursePopup.h"
#include "ui/ViewCom/UI_DanCiChuang.h"
#include "ui/ViewCom/UI_DanCiDanChuang.h"
#include "ui/ViewCom/UI_DanCiKa.h"
#include "ui/ViewCom/UI_DanCibtn.h"
#include "ui/ViewCom/UI_DanCimc.h"
#include "ui/ViewCom/UI_DaoJiShi.h"
#include "ui/ViewCom/UI_DeJinBi.h"
#include "ui/ViewCom/UI_DeKaPian.h"
#include "ui/ViewCom/UI_DiZhimc.h"
#include "ui/ViewCom/UI_DialogueAsidePop.h"
#include "ui/ViewCom/UI_DialoguePop.h"
#include "ui/ViewCom/UI_DialoguePop1.h"
#include "ui/ViewCom/UI_DialoguePop2.h"
#include "ui/ViewCom/UI_DiamondGroup.h"
#include "ui/ViewCom/UI_DuanJuBeiJingZuJian.h"
#include "ui/ViewCom/UI_DuanJuChuang.h"
#include "ui/ViewCom/UI_DuanJuDanChuang.h"
#include "ui/ViewCom/UI_DuanJuKa.h"
#include "ui/ViewCom/UI_DuanJuKamc.h"
#include "ui/ViewCom/UI_DuanJumc.h"
#include "ui/ViewCom/UI_EffectContainer.h"
#include "ui/ViewCom/UI_ErNianJibtn.h"
#include "ui/ViewCom/UI_ExitPopup.h"
#include "ui/ViewCom/UI_FenShu.h"
#include "ui/ViewCom/UI_FenShuRongQi.h"
#include "ui/ViewCom/UI_FuWuXieYiYinSiZhengCe.h"
#include "ui/ViewCom/UI_GameMap.h"
#include "ui/ViewCom/UI_GenDuKa1.h"
#include "ui/ViewCom/UI_GenDuKa2.h"
#include "ui/ViewCom/UI_GenDuKamc1.h"
#include "ui/ViewCom/UI_GenDuKamc2.h"
#include "ui/ViewCom/UI_GengXinWenBen.h"
#include "ui/ViewCom/UI_GiftGetH.h"
#include "ui/ViewCom/UI_GiftItem.h"
#include "ui/ViewCom/UI_GiftPopupH.h"
#include "ui/ViewCom/UI_Gift_P.h"
#include "ui/ViewCom/UI_GouKeZhiNan.h"
#include "ui/ViewCom/UI_GradePopup.h"
#include "ui/ViewCom/UI_GuanKaBeiJingGuangMang.h"
#include "ui/ViewCom/UI_GuanKatxt.h"
#include "ui/ViewCom/UI_GuanKatxtDongHua.h"
#include "ui/ViewCom/UI_Guide.h"
#include "ui/ViewCom/UI_GuideAni.h"
#include "ui/ViewCom/UI_GuideCamera.h"
#include "ui/ViewCom/UI_HeadIcon.h"
#include "ui/ViewCom/UI_IconLoading.h"
#include "ui/ViewCom/UI_IconLoading1.h"
#include "ui/ViewCom/UI_Image.h"
#include "ui/ViewCom/UI_InputUerInfo.h"
#include "ui/ViewCom/UI_JianPanAnNiu1.h"
#include "ui/ViewCom/UI_JianToumc.h"
#include "ui/ViewCom/UI_KaPianFaGuang.h"
#include "ui/ViewCom/UI_LearnAndStartNew.h"
#include "ui/ViewCom/UI_LiPinHe1.h"
#include "ui/ViewCom/UI_LifeEnemy.h"
#include "ui/ViewCom/UI_LifeEnemy1.h"
#include "ui/ViewCom/UI_LifeSelf.h"
#include "ui/ViewCom/UI_LingQuChengGongmc.h"
#include "ui/ViewCom/UI_LiuNianJibtn.h"
#include "ui/ViewCom/UI_Login.h"
#include "ui/ViewCom/UI_Map.h"
#include "ui/ViewCom/UI_Message.h"
#include "ui/ViewCom/UI_MessageItem.h"
#include "ui/ViewCom/UI_Mine.h"
#include "ui/ViewCom/UI_MyGiftItem.h"
#include "ui/ViewCom/UI_MyReceiveGifts.h"
#include "ui/ViewCom/UI_NengLiangZhumc.h"
#include "ui/ViewCom/UI_NianJitxt.h"
#include "ui/ViewCom/UI_PaoMaDeng.h"
#include "ui/ViewCom/UI_Parachute.h"
#include "ui/ViewCom/UI_PlayerIcon.h"
#include "ui/ViewCom/UI_PluginCom.h"
#include "ui/ViewCom/UI_PluginImage.h"
#include "ui/ViewCom/UI_QAndACard.h"
#include "ui/ViewCom/UI_QingJingDanChuang.h"
#include "ui/ViewCom/UI_QingJingKa.h"
#include "ui/ViewCom/UI_QingJingKeJianJiaZaiTumc.h"
#include "ui/ViewCom/UI_QingJingimg.h"
#include "ui/ViewCom/UI_QingJingmc.h"
#include "ui/ViewCom/UI_QuickGame.h"
#include "ui/ViewCom/UI_Railing.h"
#include "ui/ViewCom/UI_RankBanner.h"
#include "ui/ViewCom/UI_Ranking.h"
#include "ui/ViewCom/UI_ReQu.h"
#include "ui/ViewCom/UI_ReceiveAlert.h"
#include "ui/ViewCom/UI_Register.h"
#include "ui/ViewCom/UI_RenWuQiPaoZu.h"
#include "ui/ViewCom/UI_RigisterRoleItem.h"
#include "ui/ViewCom/UI_RolePlay.h"
#include "ui/ViewCom/UI_RolePlayBtn.h"
#include "ui/ViewCom/UI_Round.h"
#include "ui/ViewCom/UI_SCENEbtn.h"
#include "ui/ViewCom/UI_SanNianJibtn.h"
#include "ui/ViewCom/UI_ScanCode.h"
#include "ui/ViewCom/UI_SceneCard.h"
#include "ui/ViewCom/UI_SceneLoading.h"
#include "ui/ViewCom/UI_SelectCityPopup.h"
#include "ui/ViewCom/UI_SentenceFollowRead.h"
#include "ui/ViewCom/UI_Setting.h"
#include "ui/ViewCom/UI_SettingRadioBtn1.h"
#include "ui/ViewCom/UI_ShanXing.h"
#include "ui/ViewCom/UI_ShengBo.h"
#include "ui/ViewCom/UI_ShootMonster.h"
#include "ui/ViewCom/UI_ShoppingCourse.h"
#include "ui/ViewCom/UI_ShortSentenceCard.h"
#include "ui/ViewCom/UI_SiNianJibtn.h"
#include "ui/ViewCom/UI_StartMapLearn.h"
#include "ui/ViewCom/UI_Store.h"
#include "ui/ViewCom/UI_TaskPop.h"
#include "ui/ViewCom/UI_Telescope.h"
#include "ui/ViewCom/UI_TianKongKamc.h"
#include "ui/ViewCom/UI_Toast.h"
#include "ui/ViewCom/UI_Topui.h"
#include "ui/ViewCom/UI_TouXiang.h"
#include "ui/ViewCom/UI_TouXiang1.h"
#include "ui/ViewCom/UI_Unit.h"
#include "ui/ViewCom/UI_Unity1.h"
#include "ui/ViewCom/UI_Unity2.h"
#include "ui/ViewCom/UI_Unity3.h"
#include "ui/ViewCom/UI_Unity4.h"
#include "ui/ViewCom/UI_Unity5.h"
#include "ui/ViewCom/UI_Unity6.h"
#include "ui/ViewCom/UI_UnityAll.h"
#include "ui/ViewCom/UI_Uniyt.h"
#include "ui/ViewCom/UI_UpdateResPopup.h"
#include "ui/ViewCom/UI_VersionPopup.h"
#include "ui/ViewCom/UI_VoiceReplay.h"
#include "ui/ViewCom/UI_WangLuoLianJieShiBai.h"
#include "ui/ViewCom/UI_WenDaDanChuang.h"
#include "ui/ViewCom/UI_WenDaKa.h"
#include "ui/ViewCom/UI_WenDamc.h"
#include "ui/ViewCom/UI_WordCardTopic.h"
#include "ui/ViewCom/UI_WordFollowRead.h"
#include "ui/ViewCom/UI_WuNianJibtn.h"
#include "ui/ViewCom/UI_XiaoXiXiangQing.h"
#include "ui/ViewCom/UI_XinYongHuXianShiHuoDong.h"
#include "ui/ViewCom/UI_XiuGaiNianJi.h"
#include "ui/ViewCom/UI_XiuXiShiJian.h"
#include "ui/ViewCom/UI_XiuXiShiJian1.h"
#include "ui/ViewCom/UI_XuanZeDuiCuoPanDuanBoXiaoKaBo.h"
#include "ui/ViewCom/UI_XuanZeFanKuiBoXiaoKaBo.h"
#include "ui/ViewCom/UI_XuanZeKamc.h"
#include "ui/ViewCom/UI_XuanZeKamc1.h"
#include "ui/ViewCom/UI_XuanZeKeJianItem.h"
#include "ui/ViewCom/UI_XuanZhuanGuangMang.h"
#include "ui/ViewCom/UI_XueTiao.h"
#include "ui/ViewCom/UI_YiGouKeCheng.h"
#include "ui/ViewCom/UI_YiGouKeChengDanChuang.h"
#include "ui/ViewCom/UI_YiGouMaimc.h"
#include "ui/ViewCom/UI_YiLingQuLieBiaomc.h"
#include "ui/ViewCom/UI_YiNianJibtn.h"
#include "ui/ViewCom/UI_YuanJian.h"
#include "ui/ViewCom/UI_YueDuDeng.h"
#include "ui/ViewCom/UI_ZiMu.h"
#include "ui/ViewCom/UI_ZiMuWenBenZuJian1.h"
#include "ui/ViewCom/UI_ZuanShimc.h"
#include "ui/ViewCom/UI_ZuanShimc1.h"
#include "ui/ViewCom/UI_aTianKongKamc.h"
#include "ui/ViewCom/UI_aXuanZeKamc.h"
#include "ui/ViewCom/UI_challengeiconbtn.h"
#include "ui/ViewCom/UI_dclymc.h"
#include "ui/ViewCom/UI_dclymc2.h"
#include "ui/ViewCom/UI_dclymc3.h"
#include "ui/ViewCom/UI_dclymc4.h"
#include "ui/ViewCom/UI_diamondhouse.h"
#include "ui/ViewCom/UI_gkbtn.h"
#include "ui/ViewCom/UI_gold.h"
#include "ui/ViewCom/UI_gu.h"
#include "ui/ViewCom/UI_jsbytx.h"
#include "ui/ViewCom/UI_juesefeidie.h"
#include "ui/ViewCom/UI_lbbtn2.h"
#include "ui/ViewCom/UI_lifemc.h"
#include "ui/ViewCom/UI_lose.h"
#include "ui/ViewCom/UI_lph_btn.h"
#include "ui/ViewCom/UI_lph_btn2.h"
#include "ui/ViewCom/UI_ly.h"
#include "ui/ViewCom/UI_pcdj.h"
#include "ui/ViewCom/UI_pck.h"
#include "ui/ViewCom/UI_qxmc.h"
#include "ui/ViewCom/UI_sentencebtn.h"
#include "ui/ViewCom/UI_stroebtn.h"
#include "ui/ViewCom/UI_tsDanChuang.h"
#include "ui/ViewCom/UI_tx.h"
#include "ui/ViewCom/UI_wdbtn1.h"
#include "ui/ViewCom/UI_win.h"
#include "ui/ViewCom/UI_wydc_mc.h"
#include "ui/ViewCom/UI_wydcdh.h"
#include "ui/ViewCom/UI_xin.h"
#include "ui/ViewCom/UI_xrc_mc_other.h"
#include "ui/ViewCom/UI_xx.h"
#include "ui/ViewCom/UI_xxx.h"
#include "ui/ViewCom/UI_ygmslt.h"
#include "ui/ViewCom/UI_yun.h"
#include "ui/ViewCom/UI_zp.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

/// One binding class: its package, its name, its address and a way to build it through its own CreateInstance.
struct BindingClass {
  // Both the C++ namespace and the name under which the package is looked up, so the two must be
  // spelled alike.
  const char* package;
  // The class name without its namespace. It must equal the "class" entry of the item in the
  // package description, and four of these names occur in two packages.
  const char* name;
  // The key under which the binder registers the class with the object factory; no two rows may
  // share one.
  const char* url;
  std::string (*build)();   // the built object's type name ("" when nothing was built), then disposed
};

// Builds a T through its own CreateInstance and reports what was really built. When the package's
// item is not built as a T, gui::InvalidCastError passes through to the caller, which is what the
// tests with a binder still to run expect.
template <class T>
std::string buildAndName() {
  T* object = T::CreateInstance();
  // An empty name can match no row, so a creation that yields nothing shows up as a failed
  // comparison instead of a crash.
  if (!object) return "";
  // Asks the object for its run-time type instead of printing T, so an object of a derived class
  // would show under its own name. The name is read while the object is still in use, before it is
  // disposed.
  std::string type = core::dynamicTypeName(*object);
  // The object is not deleted here; the tests run a frame afterwards so that the runtime can free
  // what was disposed.
  object->dispose();
  return type;
}

// Makes a whole row from two words, so name, URL and build function cannot drift apart. ROW(Maps,
// UI_MoKas) becomes {"Maps", "UI_MoKas", Maps::UI_MoKas::URL, &buildAndName<Maps::UI_MoKas>}.
#define ROW(Package, Class) {#Package, #Class, Package::Class::URL, &buildAndName<Package::Class>}

// Naming the class as Package::Class is what proves it exists in that namespace: a class generated under
// another package, or not at all, stops this file from compiling.
const std::vector<BindingClass>& table() {
  // Filled on the first call and then shared by the tests, which only read it. A new class needs
  // its header included above, a row here and a higher count for its package in the first test.
  static const std::vector<BindingClass> rows = {
    // "ViewCom"
    ROW(ViewCom, UI_1DuanJuKamc), ROW(ViewCom, UI_1nj1), ROW(ViewCom, UI_AddAddress), ROW(ViewCom, UI_AddAddressH),
    ROW(ViewCom, UI_AddressPopup), ROW(ViewCom, UI_AddressPopupH), ROW(ViewCom, UI_AdvertisementPopup),
    ROW(ViewCom, UI_Alert), ROW(ViewCom, UI_AlertS), ROW(ViewCom, UI_AnNiuXiaoXi), ROW(ViewCom, UI_ASKbtn),
    ROW(ViewCom, UI_aTianKongKamc), ROW(ViewCom, UI_aXuanZeKamc), ROW(ViewCom, UI_BackgroundItem),
    ROW(ViewCom, UI_BangDingJieBangShouJi), ROW(ViewCom, UI_BiaoZhunbtn), ROW(ViewCom, UI_BiaoZhunbtn1),
    ROW(ViewCom, UI_BindPhone), ROW(ViewCom, UI_BindPhoneOtherLogin), ROW(ViewCom, UI_BirdDGAni),
    ROW(ViewCom, UI_BloodScreen), ROW(ViewCom, UI_BoPu), ROW(ViewCom, UI_Button5), ROW(ViewCom, UI_Card),
    ROW(ViewCom, UI_Card2), ROW(ViewCom, UI_CardType), ROW(ViewCom, UI_CePingDanChuang),
    ROW(ViewCom, UI_challengeiconbtn), ROW(ViewCom, UI_CiJuQieHuanmc), ROW(ViewCom, UI_CItyItem),
    ROW(ViewCom, UI_CiXing), ROW(ViewCom, UI_CoinGroup), ROW(ViewCom, UI_ComboBox1_popup), ROW(ViewCom, UI_Compass),
    ROW(ViewCom, UI_Component1), ROW(ViewCom, UI_Component13), ROW(ViewCom, UI_Component14),
    ROW(ViewCom, UI_Component15), ROW(ViewCom, UI_Component16), ROW(ViewCom, UI_Component17),
    ROW(ViewCom, UI_Component2), ROW(ViewCom, UI_Component20), ROW(ViewCom, UI_Component23),
    ROW(ViewCom, UI_Component24), ROW(ViewCom, UI_Component25), ROW(ViewCom, UI_Component26),
    ROW(ViewCom, UI_Component27), ROW(ViewCom, UI_Component28), ROW(ViewCom, UI_Component29),
    ROW(ViewCom, UI_Component30), ROW(ViewCom, UI_Component31), ROW(ViewCom, UI_Component32),
    ROW(ViewCom, UI_Component4), ROW(ViewCom, UI_Component5), ROW(ViewCom, UI_Component8),
    ROW(ViewCom, UI_Component9), ROW(ViewCom, UI_CoursePopup), ROW(ViewCom, UI_DanCibtn),
    ROW(ViewCom, UI_DanCiChuang), ROW(ViewCom, UI_DanCiDanChuang), ROW(ViewCom, UI_DanCiKa), ROW(ViewCom, UI_DanCimc),
    ROW(ViewCom, UI_DaoJiShi), ROW(ViewCom, UI_dclymc), ROW(ViewCom, UI_dclymc2), ROW(ViewCom, UI_dclymc3),
    ROW(ViewCom, UI_dclymc4), ROW(ViewCom, UI_DeJinBi), ROW(ViewCom, UI_DeKaPian), ROW(ViewCom, UI_DialogueAsidePop),
    ROW(ViewCom, UI_DialoguePop), ROW(ViewCom, UI_DialoguePop1), ROW(ViewCom, UI_DialoguePop2),
    ROW(ViewCom, UI_DiamondGroup), ROW(ViewCom, UI_diamondhouse), ROW(ViewCom, UI_DiZhimc),
    ROW(ViewCom, UI_DuanJuBeiJingZuJian), ROW(ViewCom, UI_DuanJuChuang), ROW(ViewCom, UI_DuanJuDanChuang),
    ROW(ViewCom, UI_DuanJuKa), ROW(ViewCom, UI_DuanJuKamc), ROW(ViewCom, UI_DuanJumc),
    ROW(ViewCom, UI_EffectContainer), ROW(ViewCom, UI_ErNianJibtn), ROW(ViewCom, UI_ExitPopup),
    ROW(ViewCom, UI_FenShu), ROW(ViewCom, UI_FenShuRongQi), ROW(ViewCom, UI_FuWuXieYiYinSiZhengCe),
    ROW(ViewCom, UI_GameMap), ROW(ViewCom, UI_GenDuKa1), ROW(ViewCom, UI_GenDuKa2), ROW(ViewCom, UI_GenDuKamc1),
    ROW(ViewCom, UI_GenDuKamc2), ROW(ViewCom, UI_GengXinWenBen), ROW(ViewCom, UI_Gift_P), ROW(ViewCom, UI_GiftGetH),
    ROW(ViewCom, UI_GiftItem), ROW(ViewCom, UI_GiftPopupH), ROW(ViewCom, UI_gkbtn), ROW(ViewCom, UI_gold),
    ROW(ViewCom, UI_GouKeZhiNan), ROW(ViewCom, UI_GradePopup), ROW(ViewCom, UI_gu),
    ROW(ViewCom, UI_GuanKaBeiJingGuangMang), ROW(ViewCom, UI_GuanKatxt), ROW(ViewCom, UI_GuanKatxtDongHua),
    ROW(ViewCom, UI_Guide), ROW(ViewCom, UI_GuideAni), ROW(ViewCom, UI_GuideCamera), ROW(ViewCom, UI_HeadIcon),
    ROW(ViewCom, UI_IconLoading), ROW(ViewCom, UI_IconLoading1), ROW(ViewCom, UI_Image),
    ROW(ViewCom, UI_InputUerInfo), ROW(ViewCom, UI_JianPanAnNiu1), ROW(ViewCom, UI_JianToumc),
    ROW(ViewCom, UI_jsbytx), ROW(ViewCom, UI_juesefeidie), ROW(ViewCom, UI_KaPianFaGuang), ROW(ViewCom, UI_lbbtn2),
    ROW(ViewCom, UI_LearnAndStartNew), ROW(ViewCom, UI_LifeEnemy), ROW(ViewCom, UI_LifeEnemy1),
    ROW(ViewCom, UI_lifemc), ROW(ViewCom, UI_LifeSelf), ROW(ViewCom, UI_LingQuChengGongmc), ROW(ViewCom, UI_LiPinHe1),
    ROW(ViewCom, UI_LiuNianJibtn), ROW(ViewCom, UI_Login), ROW(ViewCom, UI_lose), ROW(ViewCom, UI_lph_btn),
    ROW(ViewCom, UI_lph_btn2), ROW(ViewCom, UI_ly), ROW(ViewCom, UI_Map), ROW(ViewCom, UI_Message),
    ROW(ViewCom, UI_MessageItem), ROW(ViewCom, UI_Mine), ROW(ViewCom, UI_MyGiftItem), ROW(ViewCom, UI_MyReceiveGifts),
    ROW(ViewCom, UI_NengLiangZhumc), ROW(ViewCom, UI_NianJitxt), ROW(ViewCom, UI_PaoMaDeng),
    ROW(ViewCom, UI_Parachute), ROW(ViewCom, UI_pcdj), ROW(ViewCom, UI_pck), ROW(ViewCom, UI_PlayerIcon),
    ROW(ViewCom, UI_PluginCom), ROW(ViewCom, UI_PluginImage), ROW(ViewCom, UI_QAndACard),
    ROW(ViewCom, UI_QingJingDanChuang), ROW(ViewCom, UI_QingJingimg), ROW(ViewCom, UI_QingJingKa),
    ROW(ViewCom, UI_QingJingKeJianJiaZaiTumc), ROW(ViewCom, UI_QingJingmc), ROW(ViewCom, UI_QuickGame),
    ROW(ViewCom, UI_qxmc), ROW(ViewCom, UI_Railing), ROW(ViewCom, UI_RankBanner), ROW(ViewCom, UI_Ranking),
    ROW(ViewCom, UI_ReceiveAlert), ROW(ViewCom, UI_Register), ROW(ViewCom, UI_RenWuQiPaoZu), ROW(ViewCom, UI_ReQu),
    ROW(ViewCom, UI_RigisterRoleItem), ROW(ViewCom, UI_RolePlay), ROW(ViewCom, UI_RolePlayBtn),
    ROW(ViewCom, UI_Round), ROW(ViewCom, UI_SanNianJibtn), ROW(ViewCom, UI_ScanCode), ROW(ViewCom, UI_SCENEbtn),
    ROW(ViewCom, UI_SceneCard), ROW(ViewCom, UI_SceneLoading), ROW(ViewCom, UI_SelectCityPopup),
    ROW(ViewCom, UI_sentencebtn), ROW(ViewCom, UI_SentenceFollowRead), ROW(ViewCom, UI_Setting),
    ROW(ViewCom, UI_SettingRadioBtn1), ROW(ViewCom, UI_ShanXing), ROW(ViewCom, UI_ShengBo),
    ROW(ViewCom, UI_ShootMonster), ROW(ViewCom, UI_ShoppingCourse), ROW(ViewCom, UI_ShortSentenceCard),
    ROW(ViewCom, UI_SiNianJibtn), ROW(ViewCom, UI_StartMapLearn), ROW(ViewCom, UI_Store), ROW(ViewCom, UI_stroebtn),
    ROW(ViewCom, UI_TaskPop), ROW(ViewCom, UI_Telescope), ROW(ViewCom, UI_TianKongKamc), ROW(ViewCom, UI_Toast),
    ROW(ViewCom, UI_Topui), ROW(ViewCom, UI_TouXiang), ROW(ViewCom, UI_TouXiang1), ROW(ViewCom, UI_tsDanChuang),
    ROW(ViewCom, UI_tx), ROW(ViewCom, UI_Unit), ROW(ViewCom, UI_Unity1), ROW(ViewCom, UI_Unity2),
    ROW(ViewCom, UI_Unity3), ROW(ViewCom, UI_Unity4), ROW(ViewCom, UI_Unity5), ROW(ViewCom, UI_Unity6),
    ROW(ViewCom, UI_UnityAll), ROW(ViewCom, UI_Uniyt), ROW(ViewCom, UI_UpdateResPopup), ROW(ViewCom, UI_VersionPopup),
    ROW(ViewCom, UI_VoiceReplay), ROW(ViewCom, UI_WangLuoLianJieShiBai), ROW(ViewCom, UI_wdbtn1),
    ROW(ViewCom, UI_WenDaDanChuang), ROW(ViewCom, UI_WenDaKa), ROW(ViewCom, UI_WenDamc), ROW(ViewCom, UI_win),
    ROW(ViewCom, UI_WordCardTopic), ROW(ViewCom, UI_WordFollowRead), ROW(ViewCom, UI_WuNianJibtn),
    ROW(ViewCom, UI_wydc_mc), ROW(ViewCom, UI_wydcdh), ROW(ViewCom, UI_XiaoXiXiangQing), ROW(ViewCom, UI_xin),
    ROW(ViewCom, UI_XinYongHuXianShiHuoDong), ROW(ViewCom, UI_XiuGaiNianJi), ROW(ViewCom, UI_XiuXiShiJian),
    ROW(ViewCom, UI_XiuXiShiJian1), ROW(ViewCom, UI_xrc_mc_other), ROW(ViewCom, UI_XuanZeDuiCuoPanDuanBoXiaoKaBo),
    ROW(ViewCom, UI_XuanZeFanKuiBoXiaoKaBo), ROW(ViewCom, UI_XuanZeKamc), ROW(ViewCom, UI_XuanZeKamc1),
    ROW(ViewCom, UI_XuanZeKeJianItem), ROW(ViewCom, UI_XuanZhuanGuangMang), ROW(ViewCom, UI_XueTiao),
    ROW(ViewCom, UI_xx), ROW(ViewCom, UI_xxx), ROW(ViewCom, UI_ygmslt), ROW(ViewCom, UI_YiGouKeCheng),
    ROW(ViewCom, UI_YiGouKeChengDanChuang), ROW(ViewCom, UI_YiGouMaimc), ROW(ViewCom, UI_YiLingQuLieBiaomc),
    ROW(ViewCom, UI_YiNianJibtn), ROW(ViewCom, UI_YuanJian), ROW(ViewCom, UI_YueDuDeng), ROW(ViewCom, UI_yun),
    ROW(ViewCom, UI_ZiMu), ROW(ViewCom, UI_ZiMuWenBenZuJian1), ROW(ViewCom, UI_zp), ROW(ViewCom, UI_ZuanShimc),
    ROW(ViewCom, UI_ZuanShimc1),
    // "Maps"
    ROW(Maps, UI_CardSmaple), ROW(Maps, UI_CardSmaple1), ROW(Maps, UI_CiZuKa), ROW(Maps, UI_CiZuKaFan),
    ROW(Maps, UI_Component2), ROW(Maps, UI_Component31), ROW(Maps, UI_Component32), ROW(Maps, UI_Component4),
    ROW(Maps, UI_DanCiBeibg), ROW(Maps, UI_DanCiKaBei), ROW(Maps, UI_DanCiKaBeit), ROW(Maps, UI_DanCiKaZheng),
    ROW(Maps, UI_DanCiKaZhengt), ROW(Maps, UI_DanCiZhengbg), ROW(Maps, UI_DongCiKa), ROW(Maps, UI_DongCiKaFan),
    ROW(Maps, UI_FuCiKa), ROW(Maps, UI_FuCiKaFan), ROW(Maps, UI_GuaiShou), ROW(Maps, UI_MingCiKa),
    ROW(Maps, UI_MingCiKaFan), ROW(Maps, UI_MoKas), ROW(Maps, UI_MoKas1), ROW(Maps, UI_MoKast),
    ROW(Maps, UI_QingJingKaQiPao), ROW(Maps, UI_TaLeiKa), ROW(Maps, UI_TaLeiKaFan), ROW(Maps, UI_unit_ChengShi),
    ROW(Maps, UI_unit_ChengShi1), ROW(Maps, UI_XiaoCiZuKa), ROW(Maps, UI_XiaoCiZuKa12), ROW(Maps, UI_XiaoDongCiKa),
    ROW(Maps, UI_XiaoDongCiKa11), ROW(Maps, UI_XiaoDongCiKa12), ROW(Maps, UI_XiaoFuCiKa), ROW(Maps, UI_XiaoFuCiKa21),
    ROW(Maps, UI_XiaoMingCiKa), ROW(Maps, UI_XiaoMingCiKa12), ROW(Maps, UI_XiaoTaLeiKa), ROW(Maps, UI_XiaoTaLeiKa12),
    ROW(Maps, UI_XiaoXingRongCiKa), ROW(Maps, UI_XiaoXingRongCiKa12), ROW(Maps, UI_XingRongCiKa),
    ROW(Maps, UI_XingRongCiKaFan),
    // "TestUI"
    ROW(TestUI, UI_ContextTest), ROW(TestUI, UI_Item), ROW(TestUI, UI_ScrollBar_HZ), ROW(TestUI, UI_ScrollBar_VT),
    // "Animations"
    ROW(Animations, UI_MoKamc),
  };
  return rows;
}

#undef ROW

/// An item of our own that carries a binding class the table does not name, and why it has one.
struct OwnRowItem {
  // The package that registers the item; an item of the same name in another package is not
  // excused.
  const char* package;
  // The item's name in the package description, matched exactly. After a rename there the binder
  // test fails twice: the item is no longer excused, and the count of excused items falls short.
  const char* item;
  // Used to make sure that the class is not in the table as well: a class is listed in one place
  // or the other.
  const char* className;
  // For the reader alone; the checks use the three fields above.
  const char* reason;
};

// The package's own row items: built by the binder like the table's classes, but no screen of the table
// declares them as a member, so they are listed here rather than in the table. Plain items without a class
// (the address form's region rows "地区项", plain buttons) are not registered and need no entry.
const OwnRowItem kOwnRowItems[] = {
    {"ViewCom", "年级项", "UI_NianJiXiang",
     "a row of the user page's grade list; the page fills its virtual list from this item and reads the "
     "row's text and selection through the class"},
};

// The packages that the fixture loads, in the order in which the binder test runs their binders. A
// further package also needs its id below, a branch in runBinder and an entry in the expected
// counts.
const char* const kPackages[] = {"ViewCom", "Maps", "TestUI", "Animations"};

const std::map<std::string, std::string> kPackageIds = {
    {"ViewCom", "xgmqmycd"}, {"Maps", "2dj1vped"}, {"TestUI", "mq5m8gmo"}, {"Animations", "60xlqe5i"}};

// Picks the binder by the package's name. A name without a branch runs nothing and reports
// nothing, but the binder test would then find that package's rows still unregistered.
void runBinder(const std::string& package) {
  if (package == "ViewCom") ViewCom::ViewComBinder::BindAll();
  if (package == "Maps") Maps::MapsBinder::BindAll();
  if (package == "TestUI") TestUI::TestUIBinder::BindAll();
  if (package == "Animations") Animations::AnimationsBinder::BindAll();
}

bool isOwnRowItem(const std::string& package, const std::string& item) {
  // Package and item must both match. Comparing a std::string with a const char* compares the
  // text, not the addresses.
  return std::any_of(std::begin(kOwnRowItems), std::end(kOwnRowItems),
                     [&](const OwnRowItem& own) { return package == own.package && item == own.item; });
}

// Loads all the packages but runs no binder. Which classes are registered is the very thing these
// tests check, so each of them runs the binders it needs itself.
class BindingTable : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A package that fails to load is a fatal failure, and GoogleTest then skips the test's body,
    // so the tests can look packages up without reporting the same problem again.
    for (const char* package : kPackages) ASSERT_NE(gui::UIPackage::addPackage(std::string("UI/") + package), nullptr);
  }
};

// Checks the table against itself. It loads no package and builds no object, so it needs no
// fixture and can point to a mistake in the table even when the packages cannot be loaded.
TEST(BindingTableRows, EachPackageHoldsItsCountOfClassesEachOnceAndTheSharedNamesTwice) {
  std::map<std::string, int> perPackage;
  // Inserting into a set reports through `second` whether the value was new, so a repeated row is
  // named at the place where it turns up again.
  std::set<std::string> classes, urls;
  // Counts the names without their packages, to find the ones that two packages share.
  std::map<std::string, int> shortNames;
  for (const BindingClass& row : table()) {
    ++perPackage[row.package];
    // The package is part of the key, because UI_Component2 is rightly listed for both ViewCom and
    // Maps.
    EXPECT_TRUE(classes.insert(std::string(row.package) + "::" + row.name).second) << row.name << " listed twice";
    // Two classes at one URL would compete for a single registration in the factory, and one of
    // them could never be built.
    EXPECT_TRUE(urls.insert(row.url).second) << row.url << " stands for two classes";
    ++shortNames[row.name];
  }
  // The counts add up to 297 rows. Comparing whole maps also catches a package with no rows or one
  // that is not expected. With four names used twice, 293 different short names remain.
  EXPECT_EQ(perPackage, (std::map<std::string, int>{{"ViewCom", 248}, {"Maps", 44}, {"TestUI", 4}, {"Animations", 1}}));
  for (const auto& [name, count] : shortNames) {
    // The names that stand for two classes. A further clash between packages has to be added here,
    // and then also belongs in the test of the shared names below.
    const bool shared = name == "UI_Component2" || name == "UI_Component4" || name == "UI_Component31" ||
                        name == "UI_Component32";
    // Twice for a shared name and once for any other, so a new clash fails here and so does a
    // shared name that has lost one of its classes.
    EXPECT_EQ(count, shared ? 2 : 1) << name;
    if (shared) {
      // A count of 2 does not say which packages hold the name, so both are checked by their full
      // names.
      EXPECT_TRUE(classes.count("ViewCom::" + name)) << name;
      EXPECT_TRUE(classes.count("Maps::" + name)) << name;
    }
  }
  // An entry here for a class that the table already holds would be pointless, since the binder
  // test passes over the table's URLs before it looks at this list.
  for (const OwnRowItem& own : kOwnRowItems)
    EXPECT_FALSE(classes.count(std::string(own.package) + "::" + own.className)) << own.className << " is in the table";
}

// Compares the generated classes with the loaded packages: for each row, one item must name the
// class, and its URL must be the one compiled into the class. A package exported again without its
// classes being generated again fails here.
TEST_F(BindingTable, EachClassIsOneItemOfItsPackageAtThatPackagesId) {
  for (const BindingClass& row : table()) {
    SCOPED_TRACE(row.name);
    const gui::UIPackage* package = gui::UIPackage::getByName(row.package);
    // Fatal, because the lines below read through the pointer.
    ASSERT_NE(package, nullptr);
    // at() throws for a package that has no id in the map, so a forgotten entry fails the test
    // instead of comparing with an empty id.
    EXPECT_EQ(package->id(), kPackageIds.at(row.package));
    // Counted rather than stopped at the first match, so that both a class no item names and a
    // class two items name are found.
    int items = 0;
    // Items without a "class" entry give an empty string here, which equals no row's name, so
    // plain items are passed over.
    for (const auto& item : package->items())
      if (item->json.value("class", "") == row.name) {
        ++items;
        EXPECT_EQ(item->url(), row.url);
      }
    EXPECT_EQ(items, 1) << "items of " << row.package << " with the class";
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the URL begins with the scheme and this package's id.
    EXPECT_EQ(std::string(row.url).rfind("ui://" + package->id(), 0), 0u) << row.url;
  }
}

// Binders run one package at a time: each turns on exactly its own rows, and nothing registered before the
// last binder belongs to a package whose binder has not run yet.
TEST_F(BindingTable, EachBinderRegistersItsOwnClassesAndNoClassTheTableLacks) {
  // The packages whose binder has run so far. After each step a row must be registered exactly
  // when its package is in this set.
  std::set<std::string> bound;
  for (const char* package : kPackages) {
    SCOPED_TRACE(package);
    // Looks at the package's own rows just before its binder runs: none may be registered yet.
    // This needs a factory that holds no registrations from earlier tests.
    for (const BindingClass& row : table()) {
      // One side is made a std::string so that the texts are compared; two const char* would
      // compare addresses.
      if (row.package == std::string(package)) {
        EXPECT_FALSE(gui::UIObjectFactory::hasPackageItemExtension(row.url)) << row.name << " registered early";
      }
    }
    runBinder(package);
    bound.insert(package);
    // Checks all the rows after each binder, not just the new ones, so a binder that also
    // registers another package's class, or removes an earlier one, is caught at once. After
    // ViewCom 248 rows must be registered and 49 not, after Maps 292 and 5, after TestUI 296 and
    // 1, and at the end all 297.
    for (const BindingClass& row : table())
      EXPECT_EQ(gui::UIObjectFactory::hasPackageItemExtension(row.url), bound.count(row.package) > 0) << row.name;
  }

  // The rows above show that the table's classes are registered. From here on the question is
  // turned round: whether the packages hold a registered item that the table does not know.
  std::set<std::string> tableUrls;
  for (const BindingClass& row : table()) tableUrls.insert(row.url);
  // Counts the excused items that are really there, for the comparison after the loop.
  int ownSeen = 0;
  for (const char* package : kPackages)
    for (const auto& item : gui::UIPackage::getByName(package)->items()) {
      // Plain items have no class registered and are none of this test's concern.
      if (!gui::UIObjectFactory::hasPackageItemExtension(item->url())) continue;
      if (tableUrls.count(item->url())) continue;
      // What gets this far is registered and not in the table, so it must be one of the listed row
      // items. The message names the item and its class, ready for a new entry.
      EXPECT_TRUE(isOwnRowItem(package, item->name))
          << package << " registers \"" << item->name << "\" (" << item->json.value("class", "") << "), which the table lacks";
      if (isOwnRowItem(package, item->name)) ++ownSeen;
    }
  // An entry that no longer matches a registered item would excuse nothing and only hide a rename.
  EXPECT_EQ(ownSeen, static_cast<int>(std::size(kOwnRowItems)));
}

// Goes one step beyond registration: each class is really created, and the object's run-time type
// is compared with the row.
TEST_F(BindingTable, EachClassIsBuiltAsItselfInItsPackagesNamespace) {
  // All the binders run before the first object is built, so the outcome does not depend on the
  // order of the rows.
  for (const char* package : kPackages) runBinder(package);
  // The expected text is the full name, such as "Maps::UI_MoKas". The namespace matters for the
  // shared names: ViewCom::UI_Component2 built for the Maps row would differ in nothing else.
  for (const BindingClass& row : table())
    EXPECT_EQ(row.build(), std::string(row.package) + "::" + row.name);
  // One frame lets the runtime finish with the objects that buildAndName disposed, so that
  // anything logged on the way is also seen by the check that follows.
  frames(1);
  // Building and disposing each class of the table must not log a single line.
  EXPECT_TRUE(log.lines().empty());
}

// Two packages may each have a class of one short name. This test shows that they are told apart
// by URL and that running one package's binder does not affect the other's item.
TEST_F(BindingTable, TheSharedShortNamesAreDifferentItemsThatNeverStandForEachOther) {
  struct Pair {
    const char* name;
    const char* viewCom;
    const char* maps;
  };
  // The URLs are taken from the classes by their full names, so the compiler confirms that both
  // classes of each pair exist. The short name serves only the failure message.
  const Pair pairs[] = {{"UI_Component2", ViewCom::UI_Component2::URL, Maps::UI_Component2::URL},
                        {"UI_Component4", ViewCom::UI_Component4::URL, Maps::UI_Component4::URL},
                        {"UI_Component31", ViewCom::UI_Component31::URL, Maps::UI_Component31::URL},
                        {"UI_Component32", ViewCom::UI_Component32::URL, Maps::UI_Component32::URL}};
  // Compares the characters of the two URLs. Comparing the pointers would prove nothing, as equal
  // texts can lie at different addresses.
  for (const Pair& p : pairs) EXPECT_STRNE(p.viewCom, p.maps) << p.name;

  // With only the Maps binder run, the ViewCom item of the same short name stays plain.
  Maps::MapsBinder::BindAll();
  // The control for the next check: the Maps class can be built, so the failure there is not a
  // general one.
  EXPECT_EQ(buildAndName<Maps::UI_Component2>(), "Maps::UI_Component2");
  // The ViewCom item is there, but no class is registered for it, so what gets built is not a
  // ViewCom::UI_Component2 and the creation throws. Had the Maps registration applied to it by
  // short name, the result would still be of the wrong class.
  EXPECT_THROW(ViewCom::UI_Component2::CreateInstance(), gui::InvalidCastError);
  // Lets a frame pass so that the runtime can clear away what the successful and the failed
  // creation left behind.
  frames(1);
}

TEST_F(BindingTable, TheMagicCardClipIsPlainUntilItsBinderRunsThenBindsItsClipAndTransition) {
  // The prefix holds the id listed for "Animations" in kPackageIds, so the class belongs to that
  // package and not to another one with a clip of the same name.
  EXPECT_EQ(std::string(Animations::UI_MoKamc::URL).rfind("ui://60xlqe5i", 0), 0u) << Animations::UI_MoKamc::URL;
  // The fixture has loaded the package but run no binder, so the item is built as a plain
  // component and cannot be returned as a UI_MoKamc.
  EXPECT_THROW(Animations::UI_MoKamc::CreateInstance(), gui::InvalidCastError);
  // Clears away what the failed creation built before the binder runs, so the second half of the
  // test starts from a clean state.
  frames(1);

  // From here on the same URL yields the class. The registration takes effect for objects created
  // afterwards, without the package being loaded again.
  Animations::AnimationsBinder::BindAll();
  Animations::UI_MoKamc* clip = Animations::UI_MoKamc::CreateInstance();
  ASSERT_NE(clip, nullptr);
  // Shows that the object was built from the very item whose URL the class carries.
  EXPECT_EQ(clip->resourceURL(), Animations::UI_MoKamc::URL);
  // Fatal, since a member that was not found leaves its field null and the next lines read through
  // it.
  ASSERT_NE(clip->Ani, nullptr);
  EXPECT_EQ(clip->Ani->name(), "Ani");
  // The clip must hang directly below the object that was created, not inside a nested item.
  EXPECT_EQ(clip->Ani->parent(), clip);
  // The kind is checked as well as the name, because a child called "Ani" could be of another
  // kind, and this one has to be a movie clip.
  EXPECT_EQ(clip->Ani->kind(), gui::ObjectKind::MovieClip);
  // The transition is the other member checked. It is no child, so it is tied to the object
  // through its owner instead of a parent.
  ASSERT_NE(clip->t0, nullptr);
  EXPECT_EQ(clip->t0->name(), "t0");
  EXPECT_EQ(&clip->t0->owner(), clip);
  // Disposed by hand because the test made the object itself; the frame after it lets the runtime
  // free it before the log is read.
  clip->dispose();
  frames(1);
  // Covers the whole test, so the creation that failed on purpose must not have logged anything
  // either: the exception is its only sign.
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
