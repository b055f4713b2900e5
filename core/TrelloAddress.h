#pragma once

#include <QLatin1StringView>

// The Trello web host. A link is a card link only when its host is exactly this name (any
// letter case); a host that merely begins with it ("trello.com.example.org") is someone else's.
inline constexpr QLatin1StringView TrelloHostName("trello.com");

// The short address of a card begins with this.
inline constexpr QLatin1StringView TrelloCardAddressPrefix("https://trello.com/c/");
