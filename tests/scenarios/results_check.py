"""Checks whole-level runs of one mode against the finish rules.

Usage: results_check.py MODE BASE.out WORSE.out BETTER.out

Each file holds the dumps of one run, played in that order on one preference
file. The figures of the results screen are worked out here from the tallies
of the frame before the finish and the rules of the game; the records must
follow the figures, each only when better.
"""

import json
import struct
import sys

# Medal thresholds and colours, as the records screen keeps them.
SCORE_GOLD, SCORE_SILVER, SCORE_BRONZE = 300, 200, 100
GOLD = [212, 175, 55, 255]
SILVER = [188, 198, 204, 255]
BRONZE = [200, 100, 10, 255]
WHITE_ALPHA = [255, 255, 255, 100]
RED_ALPHA = [255, 0, 0, 150]
HUD_PANELS = ["scoreCanvas", "timerCanvas", "staticCanvas", "ballsLeftCanvas", "shotsTakenCanvas", "comboCanvas"]
RESULT_LABELS = ["finishScoreText", "finishTimeText", "finishShotsText", "finishFoulsText",
                 "finishBestComboText", "bonusLowShotsText", "bonusNoFoulsText", "bonusFastClearText",
                 "finishBonusTotalText", "finishFinalScoreText"]

failures = []


def fail(what):
    failures.append(what)
    print("FAIL " + what)


def f32(x):
    """The 32-bit float the game holds for a number the dump printed."""
    return struct.unpack("f", struct.pack("f", x))[0]


def ladder(value, rungs, holds):
    for limit, bonus in rungs:
        if holds(value, limit):
            return bonus
    return 0


def time_text(seconds):
    # Two decimals, an exact half to the even neighbour, no trailing zeros.
    return "%.15g" % (round(seconds * 100) / 100)


def medal(final):
    if final >= SCORE_GOLD:
        return "gold", GOLD, [("applauseCheer", 1.0)]
    if final >= SCORE_SILVER:
        return "silver", SILVER, [("applauseMedium", 1.0)]
    if final >= SCORE_BRONZE:
        return "bronze", BRONZE, [("applauseSoft", 0.66)]
    if final >= 1:
        return "white", WHITE_ALPHA, [("applauseSoft", 0.33)]
    return "red", RED_ALPHA, []


def expected_figures(before, last_ball_points):
    """The results of potting the last ball in the frame after `before`."""
    sm = before["state"]["ScoreManager"]
    combo = sm["combo"] + 1  # the good pot raises the combo before it scores
    score = sm["score"] + last_ball_points * combo
    time = f32(before["state"]["LevelManager"]["levelTime"])
    shots, fouls = sm["shotsTaken"], sm["foulCount"]
    low_shots = ladder(shots, [(15, 50), (20, 40), (25, 30)], lambda v, t: v <= t)
    fast = ladder(time, [(60, 25), (75, 20), (100, 15)], lambda v, t: v < t)
    no_fouls = ladder(fouls, [(0, 25), (2, 20), (3, 15)], lambda v, t: v <= t)
    bonus = low_shots + fast + no_fouls
    # Every ten seconds cost a point: the quotient as a 32-bit float, halves to even.
    final = score + bonus - shots - round(f32(time / 10))
    return {
        "score": score, "time": time, "shots": shots, "fouls": fouls,
        "combo": max(sm["bestCombo"], combo), "bonus": bonus, "final": final,
        "labels": {
            "finishScoreText": str(score), "finishTimeText": time_text(time),
            "finishShotsText": str(shots), "finishFoulsText": str(fouls),
            "finishBestComboText": str(max(sm["bestCombo"], combo)),
            "bonusLowShotsText": str(low_shots), "bonusNoFoulsText": str(no_fouls),
            "bonusFastClearText": str(fast), "finishBonusTotalText": str(bonus),
            "finishFinalScoreText": str(final),
        },
    }


def record_keys(mode):
    return {"score": "BestScore" + mode, "time": "BestTime" + mode, "fouls": "FinishFouls" + mode,
            "combo": "BestCombo" + mode, "shots": "FinishShots" + mode}


def expected_records(old, figures, keys):
    """Each record takes the run's figure only when it is strictly better."""
    new = dict(old)
    higher, lower = (lambda f, s: f > s), (lambda f, s: f < s)
    # The score record is the final score, bonuses and costs included.
    rules = {"score": ("final", higher), "combo": ("combo", higher), "time": ("time", lower),
             "fouls": ("fouls", lower), "shots": ("shots", lower)}
    for name, key in keys.items():
        figure, better = rules[name]
        if better(figures[figure], old.get(key, 0)):
            new[key] = figures[figure]
    return new


def records_of(prefs, keys):
    return {k: (f32(prefs[k]) if k.startswith("BestTime") else prefs[k]) for k in keys.values() if k in prefs}


def close(a, b):
    return len(a) == len(b) and all(abs(x - y) < 1e-6 for x, y in zip(a, b))


def check_run(mode, run, dumps):
    where = f"{mode} {run}"
    if not dumps:
        fail(f"{where}: no dumps")
        return None
    start = dumps[0]
    if start["scene"] != mode or not start["state"]["LevelManager"]["countdownDone"]:
        fail(f"{where}: the level did not start and count down")
        return None
    finished = [i for i, d in enumerate(dumps) if d["state"]["ScoreManager"]["levelComplete"]]
    if not finished or finished[0] == 0 or dumps[finished[0] - 1]["frame"] != dumps[finished[0]]["frame"] - 1:
        fail(f"{where}: no finish seen frame by frame")
        return None
    before, finish, end = dumps[finished[0] - 1], dumps[finished[0]], dumps[-1]
    points = 20 if mode == "9Ball" else 10
    figures = expected_figures(before, points)
    ui = finish["ui"]

    for name, text in figures["labels"].items():
        if ui[name]["text"] != text:
            fail(f"{where}: {name} shows {ui[name]['text']!r}, the rules give {text!r}")
    if not (ui["finishResultsCanvas"]["shown"] and ui["hideFinishResultsCanvas"]["shown"]):
        fail(f"{where}: the results screen and its hide button are not shown")
    shown = [p for p in HUD_PANELS if ui[p]["shown"]]
    if shown:
        fail(f"{where}: the play displays stay over the results: {shown}")

    name, colour, applause = medal(figures["final"])
    if not close(ui["finishBadgeIcon"]["colour"], [c / 255 for c in colour]):
        fail(f"{where}: a {name} result with the badge in {ui['finishBadgeIcon']['colour']}")
    played = [(s["clip"], s["volume"]) for s in finish["sounds"] if (s["clip"] or "").startswith("applause")]
    if [c for c, _ in played] != [c for c, _ in applause] or not close([v for _, v in played], [v for _, v in applause]):
        fail(f"{where}: a {name} result with the applause {played}")

    keys = record_keys(mode)
    old = records_of(start["prefs"], keys)
    want = expected_records(old, figures, keys)
    got = records_of(finish["prefs"], keys)
    if got != want:
        fail(f"{where}: records {got}, from {old} and this run {want} was due")
    for key, value in got.items():
        label = ui[key[0].lower() + key[1:] + "Text"]["text"]
        shown_value = time_text(value) if key.startswith("BestTime") else str(value)
        if label != shown_value:
            fail(f"{where}: the record panel shows {label!r} for {key} = {shown_value}")

    # The results stay as they were frozen, while balls potted later still count, silently.
    for label in RESULT_LABELS:
        if end["ui"][label]["text"] != ui[label]["text"]:
            fail(f"{where}: {label} changed after the finish")
    sm_end, sm_fin = end["state"]["ScoreManager"], finish["state"]["ScoreManager"]
    later_sounds = [s["clip"] for d in dumps[finished[0] + 1:] for s in d["sounds"]]
    if sm_end["foulCount"] != sm_fin["foulCount"] and "foulPocket" in later_sounds:
        fail(f"{where}: a foul after the finish still sounds")
    if records_of(end["prefs"], keys) != got:
        fail(f"{where}: records changed after the finish")
    if end["frame"] > finish["frame"] and not end["state"]["LevelManager"]["levelTime"] > figures["time"]:
        fail(f"{where}: the level clock stopped at the finish")

    print(f"-- {where}: score {figures['score']}, time {figures['labels']['finishTimeText']}, "
          f"shots {figures['shots']}, fouls {figures['fouls']}, combo {figures['combo']}, "
          f"bonus {figures['bonus']}, final {figures['final']} ({name})")
    return {"start": records_of(start["prefs"], keys), "end": got}


def main():
    mode = sys.argv[1]
    records = {}
    for run, path in zip(["base", "worse", "better"], sys.argv[2:5]):
        with open(path) as f:
            dumps = [json.loads(line) for line in f if line.strip()]
        records[run] = check_run(mode, run, dumps)
    if None in records.values():
        return 1
    if records["worse"]["start"] != records["base"]["end"] or records["better"]["start"] != records["worse"]["end"]:
        fail(f"{mode}: a run did not start from the records saved by the one before")
    if records["worse"]["end"] != records["worse"]["start"]:
        fail(f"{mode} worse: a worse run changed the records")
    kept = [k for k, v in records["better"]["end"].items() if records["better"]["start"].get(k) == v]
    if kept:
        fail(f"{mode} better: a better run left {kept} as they were")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
