/*
 * Records each script call with its answer function in a list, where the answer is emptied as it
 * is used: by the owner's reply or by a reload, whichever comes first.
 */
#include "app/Notes/Editor/FakePage.h"

namespace brindlet {

void FakePage::loadPage() {
    ++loads;
    // A reloaded page never answers what the old one was asked.
    const qsizetype pending = calls.size();
    // An answer may make new calls while this runs; they land past `pending`, stay unanswered by
    // this reload, and indexing survives the list growing.
    for (qsizetype i = 0; i < pending; ++i) {
        if (const Answer answer = std::exchange(calls[i].answer, nullptr))
            answer(QJsonValue(QJsonValue::Undefined));
    }
}

void FakePage::call(const QString& script, const QJsonObject& arguments, Answer answer) {
    calls.append({script, arguments, std::move(answer)});
}

QStringList FakePage::scripts() const {
    QStringList scripts;
    for (const Call& call : calls)
        scripts.append(call.script);
    return scripts;
}

bool FakePage::answer(const QString& script, const QJsonValue& value) {
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (calls[i].script != script || !calls[i].answer)
            continue;
        const Answer answer = std::exchange(calls[i].answer, nullptr);
        answer(value);
        return true;
    }
    return false;
}

} // namespace brindlet
