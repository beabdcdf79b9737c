#pragma once
// The search's findings as a JSON report (the format is described in docs/bot.md).
#include <string>

#include "bot/BotSearch.h"
#include "engine/core/Value.h"

namespace cloudhop::bot {

class BotReport {
public:
    static Value build(const SearchOptions& options, const SearchResult& result);
    static const char* verdictName(Verdict v);
};

}  // namespace cloudhop::bot
