#!/usr/bin/env python3
"""The difficulty curve of the campaign and what it asks of the workshop.

A person gives way when the damage on it exceeds ceil(N / 2) on mission N; every
shot deals the best gun level ever merged; from mission 5 on everyone starts with
2 damage (a scene field). So one hit kills on mission N from gun level
ceil(N / 2) - 1 (missions 1-4: level 1).

The player modelled here alternates: before each mission whose one-shot gun is
better than the best merged so far, they open the workshop and play it greedily
(merge the best pair of equal guns, else buy when the coins exceed the price and a
slot is free, else wait a second for the earnings), leave as soon as the gun is
there, and win the mission with one shot a target. The workshop's rules: price of
the n-th gun n^2 + 100 (more than the price is needed), a gun of level L earns L
coins a second, new guns are level 1 while the best on the grid is at most 4 and
above that level M - 3 half the time, else 1 .. M - 4 uniformly; 8 open slots, and
a full grid without a pair opens one more through the rewarded offer (30 s).
A purchase or a merge takes 1.5 s of the player's time.

  tools/economy_curve.py            the table for README (40 seeds)
  tools/economy_curve.py --seeds N
"""
import argparse
import json
import math
import os
import random
import statistics

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


# The damage people start with: missions 1-4 as authored (mission 3's pair wears no
# vest), 2 from mission 5 on.
START = {1: 1, 2: 1, 3: 2, 4: 1, 15: 3}
ACTION_S = 1.5  # a tap on the buy control or a drag that merges, as a person plays


def start_damage(n):
    return START.get(n, 2)


def one_shot_gun(n):
    return max(1, threshold(n) + 1 - start_damage(n))


def threshold(n):
    return math.ceil(n / 2)


def rewards():
    with open(os.path.join(ROOT, "assets", "resources", "MissionTips.json")) as fh:
        tips = json.load(fh)
    return {n: tips["Level%d" % n]["Reward"] for n in range(1, 17)}


class Workshop:
    def __init__(self, rng):
        self.rng = rng
        self.guns = []        # levels on the grid
        self.slots = 8
        self.clicks = 1       # ClickCount: the next price is clicks^2 + 100
        self.best = 1         # maxLevelGun: raised by merges only
        self.gun_level = 1    # the level the next purchase makes
        self.unlocks = 0
        self.earned = 0.0

    def buy_level(self):
        m = max(self.guns, default=0)
        if m == 4:
            self.gun_level = 1
        elif m > 4:
            if self.rng.randrange(10) >= 5:
                self.gun_level = m - 3
            else:
                self.gun_level = self.rng.randint(1, m - 4)
        return self.gun_level

    def play_until(self, goal, coins):
        """Plays until the best merged gun reaches goal; returns (seconds, coins left, guns bought).
        The grid earns all the while: self.earned counts it."""
        seconds = bought = 0
        self.earned = 0.0

        def spend_time(s):
            earn = sum(self.guns) * s
            self.earned += earn
            return earn
        while self.best < goal:
            pairs = sorted({lv for lv in self.guns if self.guns.count(lv) >= 2}, reverse=True)
            if pairs:
                lv = pairs[0]
                self.guns.remove(lv)
                self.guns.remove(lv)
                self.guns.append(lv + 1)
                self.best = max(self.best, lv + 1)
                seconds += ACTION_S
                coins += spend_time(ACTION_S)
                continue
            price = self.clicks ** 2 + 100
            if len(self.guns) >= self.slots and self.slots < 16:
                self.slots += 1
                self.unlocks += 1
                seconds += 30  # the rewarded advertisement
                continue
            if coins > price and len(self.guns) < self.slots:
                coins -= price
                self.clicks += 1
                bought += 1
                self.guns.append(self.buy_level())
                seconds += ACTION_S
                coins += spend_time(ACTION_S)
                continue
            coins += spend_time(1)
            seconds += 1
        return seconds, coins, bought


def campaign(seed):
    rng = random.Random(seed)
    pay = rewards()
    shop = Workshop(rng)
    coins, rows = 0, []
    for n in range(1, 17):
        need = one_shot_gun(n)
        before = coins
        shop.earned = 0
        secs, coins, bought = shop.play_until(need, coins) if shop.best < need else (0, coins, 0)
        spent = before + shop.earned - coins
        coins += pay[n]
        rows.append({"mission": n, "threshold": threshold(n), "gun": need, "reward": pay[n],
                     "workshop_s": secs, "bought": bought, "money_before": before, "money_after": coins,
                     "best": shop.best, "earned": shop.earned, "spent": spent})
    return rows, shop


def mission_only():
    """Where a player who never opens the workshop (gun 1) gets stuck: hits needed a target."""
    out = []
    for n in range(1, 17):
        start = start_damage(n)
        hits = 1
        while start + hits <= threshold(n):
            hits += 1
        out.append((n, hits))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seeds", type=int, default=40)
    args = ap.parse_args()
    runs = [campaign(s) for s in range(1, args.seeds + 1)]
    hits = dict(mission_only())
    print("| mission | threshold | one-shot gun | hits with gun 1 | reward | workshop before it, median (worst) "
          "| spent there / earned there, median |")
    print("|---|---|---|---|---|---|---|")
    for n in range(1, 17):
        secs = [r[0][n - 1]["workshop_s"] for r in runs]
        med, worst = statistics.median(secs), max(secs)
        shop = "—" if worst == 0 else "%s (%s)" % (fmt(med), fmt(worst))
        coins = "—" if worst == 0 else "%d / %d" % (statistics.median(r[0][n - 1]["spent"] for r in runs),
                                                     statistics.median(r[0][n - 1]["earned"] for r in runs))
        print("| %d | %d | %d | %d | %d | %s | %s |" % (n, threshold(n), one_shot_gun(n), hits[n],
                                                       runs[0][0][n - 1]["reward"], shop, coins))
    total = [sum(r["workshop_s"] for r in rows) for rows, _ in runs]
    final = [rows[-1]["money_after"] for rows, _ in runs]
    bought = [sum(r["bought"] for r in rows) for rows, _ in runs]
    unlocks = [shop.unlocks for _, shop in runs]
    print()
    print("%d seeds: workshop time in all %s .. %s (median %s); guns bought %d .. %d; slots opened %d .. %d; "
          "money at the end %d .. %d" % (args.seeds, fmt(min(total)), fmt(max(total)), fmt(statistics.median(total)),
                                         min(bought), max(bought), min(unlocks), max(unlocks), min(final), max(final)))


def fmt(s):
    s = int(s)
    return "%d s" % s if s < 60 else "%d min %02d s" % (s // 60, s % 60)


if __name__ == "__main__":
    main()
