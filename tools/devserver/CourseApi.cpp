// The course endpoints: progress (which cards are unlocked) and scores
// (the best score kept per card), the shop's prices, orders and the two
// payments. There is no payment provider here: asking to pay an order
// answers with the scripted payment record and marks the order paid at
// once, adding the course to the account's courses; with the leave_unpaid
// setting the order stays unpaid until markOrderPaid confirms it, as a
// provider's confirmation would.

#include <ctime>

#include "Backend.h"

namespace devserver {
namespace {

using wire::Body;
using wire::Json;

constexpr int kMaxStar = 100;

// Linear search of the account's own records. The pointer leads into account.progress, so writing
// through it changes the stored record; null means the card has no record yet.
CardProgress* findCard(Account& account, int grade, int card) {
  for (CardProgress& p : account.progress)
    if (p.grade == grade && p.card == card) return &p;
  return nullptr;
}

// Finds the card's record or makes one, which is how a card becomes unlocked. Callers check grade
// and card first, because a missing record is added here without any question, and they call
// b.changed() afterwards, because nothing is saved here.
CardProgress& cardOf(Backend& b, Account& account, int grade, int card) {
  if (CardProgress* found = findCard(account, grade, card)) return *found;
  CardProgress& made = account.progress.emplace_back();
  made.id = b.state.takeId();
  made.grade = grade;
  made.card = card;
  return made;
}

/// The reply to a progress or score update.
Json updated(const CardProgress& p, const Account& account) {
  return Json{{"id", p.id}, {"grade", p.grade}, {"card", p.card}, {"total_star", p.total_star},
              {"app_user_id", account.record.id}};
}

// Formats Unix seconds as UTC, so stamp 0 with "%Y-%m-%d %H:%M:%S" gives "1970-01-01 00:00:00".
// The buffer holds 31 characters and the end mark; the two formats used below need 14 and 19. A
// longer format must enlarge it, since strftime leaves the buffer's contents undefined when the
// text does not fit.
std::string utcText(std::int64_t stamp, const char* format) {
  std::time_t t = static_cast<std::time_t>(stamp);
  // gmtime_r fills this local struct, where plain gmtime would share one static result between
  // threads.
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, format, &parts);
  return text;
}

// The order as the client sees it. The account's id, picture hash and phone are read from the
// account at the time of the reply, not stored with the order, so older orders show the current
// values.
Json orderJson(const CourseOrder& o, const Account& account) {
  return Json{{"id", o.id},
              {"order_number", o.order_number},
              {"source_price", o.source_price},
              {"deal_price", o.deal_price},
              {"course", o.course},
              {"grade", o.grade},
              {"unit", o.unit},
              {"remark", o.remark},
              {"app_user_id", account.record.id},
              {"head_md5", account.record.head_md5},
              {"phone", account.record.phone},
              {"pay_type", o.pay_type},
              {"pay_status", o.pay_status},
              {"pay_des", o.pay_des},
              {"created_at", o.created_at}};
}

// An owned course is a [grade, unit] pair in the account's course_list; an entry of any other
// length is passed over and never matches.
bool owns(const Account& account, int grade, int unit) {
  for (const auto& course : account.record.course_list)
    if (course.size() == 2 && course[0] == grade && course[1] == unit) return true;
  return false;
}

/// The payment confirmed: the order is paid and its course owned.
void settle(Account& account, CourseOrder& order) {
  order.pay_status = 1;
  // The text follows from pay_type, so pay_type must be set before settle runs; any value other
  // than 1 gets the second text.
  order.pay_des = order.pay_type == 1 ? "微信支付" : "支付宝支付";
  // placeOrder refuses only courses already owned, so two unpaid orders for one course can exist.
  // When both get paid, this check keeps the course from being listed twice.
  if (!owns(account, order.grade, order.unit)) account.record.course_list.push_back({order.grade, order.unit});
}

Reply getProgress(Backend&, const Call& call, Account& account) {
  auto grade = wire::queryInt(call, "grade");
  if (!grade) return wire::badRequest("grade is required");
  // Pointers are collected and sorted, so the account's stored order of records stays as it is.
  std::vector<const CardProgress*> cards;
  for (const CardProgress& p : account.progress)
    if (p.grade == *grade) cards.push_back(&p);
  // In card order: some screens match the records to the cards by position.
  std::sort(cards.begin(), cards.end(), [](auto* a, auto* b) { return a->card < b->card; });
  Json list = Json::array();
  for (const CardProgress* p : cards)
    list.push_back(Json{{"id", p->id}, {"app_user_id", account.record.id}, {"grade", p->grade}, {"card", p->card},
                        {"total_star", p->total_star}});
  return wire::ok(std::move(list));
}

// Unlocking a card again finds the same record, keeps its total_star and answers with the same id,
// so a client may repeat the request.
Reply unlockCard(Backend& b, const Call& call, Account& account) {
  auto body = Body::parse(call.body);
  auto grade = body ? body->integer("grade") : std::nullopt;
  auto card = body ? body->integer("card") : std::nullopt;
  if (!grade || !card) return wire::badRequest("grade and card are required");
  // Checked before cardOf, so a refused request leaves no record behind. Grade 0 is accepted,
  // while cards count from 1.
  if (*grade < 0 || *card < 1) return wire::refuse(wire::BadParameter, "no such card");
  CardProgress& p = cardOf(b, account, *grade, *card);
  b.changed();
  return wire::ok(updated(p, account));
}

// Only looks: a card without a record answers star 0, the same as a card scored 0, and is not
// unlocked by the question.
Reply getScore(Backend&, const Call& call, Account& account) {
  auto grade = wire::queryInt(call, "grade");
  auto card = wire::queryInt(call, "card");
  if (!grade || !card) return wire::badRequest("grade and card are required");
  const CardProgress* p = findCard(account, *grade, *card);
  return wire::ok(Json{{"star", p ? p->total_star : 0}});
}

// Goes through cardOf like unlockCard, so a score sent for a card that has no record yet also
// unlocks it.
Reply setScore(Backend& b, const Call& call, Account& account) {
  auto body = Body::parse(call.body);
  auto gradeField = body ? body->integer("grade") : std::nullopt;
  auto cardField = body ? body->integer("card") : std::nullopt;
  auto starField = body ? body->integer("star") : std::nullopt;
  if (!gradeField || !cardField || !starField) return wire::badRequest("grade, card and star are required");
  // All three fields are known to be present here, so the fallback 0 is never used.
  const int grade = gradeField.value_or(0), card = cardField.value_or(0), star = starField.value_or(0);
  if (grade < 0 || card < 1) return wire::refuse(wire::BadParameter, "no such card");
  // Both ends are allowed, 0 and kMaxStar. With 80 stored, a 60 is accepted but changes nothing,
  // and a 95 replaces it.
  if (star < 0 || star > kMaxStar) return wire::refuse(wire::BadParameter, "star out of range");
  CardProgress& p = cardOf(b, account, grade, card);
  p.total_star = std::max(p.total_star, star);   // the best score stays
  b.changed();
  return wire::ok(updated(p, account));
}

Reply getOrders(Backend&, const Call&, Account& account) {
  Json list = Json::array();
  for (const CourseOrder& o : account.orders) list.push_back(orderJson(o, account));
  return wire::ok(std::move(list));
}

Reply placeOrder(Backend& b, const Call& call, Account& account) {
  auto body = Body::parse(call.body);
  auto grade = body ? body->integer("grade") : std::nullopt;
  auto unit = body ? body->integer("unit") : std::nullopt;
  // body may be used without a check in the last part: had parsing failed, grade would be empty
  // and the test would have ended before it. A remark may be left out, but one that is given must
  // be a text.
  if (!grade || !unit || (body->given("remark") && !body->text("remark")))
    return wire::badRequest("grade and unit are required, remark is a text");
  // The loop does not stop at a match, so if several enabled products share a grade and unit, the
  // last one in the list sets the price.
  const Sku* sku = nullptr;
  for (const Sku& s : b.scripted.products)
    if (s.is_enable && s.grade == *grade && s.unit == *unit) sku = &s;
  if (!sku) return wire::refuse(wire::NotFound, "没有这个课程");
  if (owns(account, *grade, *unit)) return wire::refuse(wire::BadParameter, "已购买该课程");
  // The new order is added only after every refusal above, so a refused request neither takes an
  // id nor leaves a half-filled order.
  CourseOrder& o = account.orders.emplace_back();
  o.id = b.state.takeId();
  // The id at the end keeps two orders placed in the same second apart: id 7 at stamp 0 gives
  // "DEV197001010000007".
  o.order_number = "DEV" + utcText(b.now(), "%Y%m%d%H%M%S") + std::to_string(o.id);
  o.source_price = sku->source_price;
  // An activity price of 0 or less means there is none. With a source price of 100, an activity
  // price of 60 gives 60, and one of 0 gives 100.
  o.deal_price = sku->activity_price > 0 ? sku->activity_price : sku->source_price;
  o.course = sku->course;
  o.grade = *grade;
  o.unit = *unit;
  o.remark = body->text("remark").value_or("");
  o.created_at = utcText(b.now(), "%Y-%m-%d %H:%M:%S");
  b.changed();
  return wire::ok(Json{{"order_id", o.id}});
}

Reply pay(Backend& b, const Call& call, Account& account) {
  auto body = Body::parse(call.body);
  auto payType = body ? body->integer("pay_type") : std::nullopt;
  auto orderId = body ? body->integer("order_id") : std::nullopt;
  if (!payType || !orderId) return wire::badRequest("pay_type and order_id are required");
  if (*payType != 1 && *payType != 2) return wire::refuse(wire::BadParameter, "unknown pay_type");
  CourseOrder* order = nullptr;
  // Only the caller's own orders are searched, so another account's order id is answered as not
  // found.
  for (CourseOrder& o : account.orders)
    if (o.id == *orderId) order = &o;
  if (!order) return wire::refuse(wire::NotFound, "没有这个订单");
  if (order->pay_status == 1) return wire::refuse(wire::BadParameter, "订单已支付");
  // The method asked for last is the one a later confirmation pays with.
  order->pay_type = *payType;
  // With leaveUnpaid set, only pay_type has changed at this point; its value other than 0 is what
  // tells markOrderPaid that a payment was started.
  if (!b.options.leaveUnpaid) settle(account, *order);
  b.changed();
  return wire::ok(*payType == 1 ? toJson(b.scripted.payment.wx) : toJson(b.scripted.payment.ali));
}

}  // namespace

// Searches the orders of all accounts, since a confirmation carries only the order id. It takes no
// lock itself: DevServer::markOrderPaid holds the backend's mutex around the call.
bool markOrderPaid(Backend& b, int orderId) {
  for (Account& account : b.state.accounts)
    for (CourseOrder& order : account.orders) {
      if (order.id != orderId) continue;
      // Only a payment that was started can be confirmed, and only once.
      if (order.pay_status == 1 || order.pay_type == 0) return false;
      settle(account, order);
      b.changed();
      return true;
    }
  return false;
}

void addCourseRoutes(Router& router, Backend& b) {
  // Adapts a handler taking backend, call and account to what withAccount expects. The handler is
  // copied into the route but b is held by reference, so the backend must outlive the router's
  // routes.
  auto user = [&](auto handler) {
    return withAccount(b, [&b, handler](const Call& c, Account& a) { return handler(b, c, a); });
  };
  router.add("GET", "/api/v1/course_progress", user(getProgress));
  router.add("POST", "/api/v1/course_progress", user(unlockCard));
  router.add("GET", "/api/v1/course_score", user(getScore));
  router.add("POST", "/api/v1/course_score", user(setScore));
  router.add("GET", "/api/v1/course_order", user(getOrders));
  router.add("POST", "/api/v1/course_order", user(placeOrder));
  // The account is not used, yet the route still goes through withAccount like the others. The
  // whole product list is handed over, including products that are not enabled and that placeOrder
  // would refuse.
  router.add("GET", "/api/v1/course_price", user([](Backend& b2, const Call&, Account&) {
               return wire::ok(toJson(b2.scripted.products));
             }));
  router.add("POST", "/api/v1/pay/order", user(pay));
}

}  // namespace devserver
