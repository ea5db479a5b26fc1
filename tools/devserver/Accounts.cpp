/*
 * Decides who a caller is, first by SMS code and then by token. A code is accepted only after
 * smsSent has noted the number; login then opens a session in the shared state, which authenticate
 * finds by the digest of the access token and refresh by that of the refresh token. The caller
 * passes in the time, so every expiry is measured on one clock.
 */
#include "Accounts.h"

#include <algorithm>

#include "Crypto.h"

namespace devserver {

bool Accounts::isPhoneNumber(const std::string& phone) {
  return phone.size() == 11 && phone[0] == '1' &&
         std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void Accounts::smsSent(const std::string& phone, std::int64_t now) {
  // The bound is the same as in checkSms: with a lifetime of 300, a code sent at 1000 is gone at
  // 1300. Clearing here keeps the map from growing.
  std::erase_if(m_smsSent, [&](const auto& sent) { return now - sent.second >= m_options.smsCodeLifetime; });
  m_smsSent[phone] = now;
}

SmsCheck Accounts::checkSms(const std::string& phone, const std::string& code, std::int64_t now) {
  auto sent = m_smsSent.find(phone);
  if (sent == m_smsSent.end() || now - sent->second >= m_options.smsCodeLifetime) return SmsCheck::Expired;
  bool accepted = false;
  // The comparison stands left of the ||, so each configured code is compared even after a match.
  for (const std::string& known : m_options.smsCodes) accepted = crypto::sameSecret(known, code) || accepted;
  // A wrong code leaves the entry, so the caller may try again until it expires.
  if (!accepted) return SmsCheck::Wrong;
  m_smsSent.erase(sent);   // a code serves one login
  return SmsCheck::Accepted;
}

// Overwrites both digests, so tokens issued earlier for this session are no longer found.
Tokens Accounts::issue(Session& session, std::int64_t now) {
  Tokens tokens;
  tokens.access_token = crypto::randomHex(32);
  tokens.refresh_token = crypto::randomHex(32);
  tokens.expire_at = now + m_options.tokenLifetime;
  tokens.refresh_expire_at = now + m_options.refreshLifetime;
  session.accessDigest = crypto::sha256Hex(tokens.access_token);
  session.refreshDigest = crypto::sha256Hex(tokens.refresh_token);
  session.accessExpiry = tokens.expire_at;
  session.refreshExpiry = tokens.refresh_expire_at;
  return tokens;
}

Tokens Accounts::login(int userId, std::int64_t now) {
  auto& sessions = m_state.sessions;
  // One device at a time; sessions nobody can refresh any more go as well.
  std::erase_if(sessions, [&](const Session& s) { return s.userId == userId || s.refreshExpiry <= now; });
  Session& session = sessions.emplace_back();
  session.userId = userId;
  return issue(session, now);
}

Account* Accounts::authenticate(const std::optional<std::string>& authorization, std::int64_t now) {
  static const std::string kScheme = "Bearer ";
  if (!authorization || authorization->compare(0, kScheme.size(), kScheme) != 0) return nullptr;
  const std::string token = authorization->substr(kScheme.size());
  if (token.empty()) return nullptr;
  const std::string digest = crypto::sha256Hex(token);
  for (const Session& session : m_state.sessions)
    if (session.accessDigest == digest) return now < session.accessExpiry ? m_state.byId(session.userId) : nullptr;
  return nullptr;
}

std::optional<Tokens> Accounts::refresh(const std::string& refreshToken, std::int64_t now, int& code) {
  const std::string digest = crypto::sha256Hex(refreshToken);
  for (Session& session : m_state.sessions) {
    // An empty token is never matched, whatever digest a session holds.
    if (refreshToken.empty() || session.refreshDigest != digest) continue;
    if (now >= session.refreshExpiry) {
      code = 20002;
      return std::nullopt;
    }
    code = 200;
    return issue(session, now);
  }
  code = 20001;
  return std::nullopt;
}

Account& Accounts::create(const std::string& phone) {
  Account& account = m_state.accounts.emplace_back();
  account.record.id = m_state.takeId();
  account.record.phone = phone;
  return account;
}

}  // namespace devserver
