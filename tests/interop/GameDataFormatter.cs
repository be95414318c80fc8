// The workshop save as a C# build of the game keeps it, read and written by the
// standard .NET BinaryFormatter. Compiled as Assembly-CSharp.exe, so its library
// name is the one our writer puts in saves.
//   read FILE                    print the record on one line
//   write FILE FLAG U C M G*16   write a record (FLAG true|false, the grid row by row)
//   write-grid FILE ROWS COLS    write a record whose grid is ROWS x COLS
//   coin                         for each line of hex float bits on stdin, print setCoinShow
using System;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class GameData {
  private bool isFirstGame;
  private int unlockNum;
  private int clickCount = 1;
  private int maxLevelGun = 1;
  public int[,] WeaponData = new int[4, 4];

  public void SetIsFirstGame(bool v) { isFirstGame = v; }
  public bool GetIsFirstGame() { return isFirstGame; }
  public int UnlockNum { get { return unlockNum; } set { unlockNum = value; } }
  public int ClickCount { get { return clickCount; } set { clickCount = value; } }
  public int MaxLevelGun { get { return maxLevelGun; } set { maxLevelGun = value; } }
}

public static class GameDataFormatter {
  static readonly string[] unit = {" ", "k", "m", "b", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak"};

  static string setCoinShow(float Count) {
    float a = Count;
    string b = "0";
    for (int i = 0; i < unit.Length; i++) {
      int p = 3 * i;
      if (a < (float)Math.Pow(10, p + 3)) {
        if (i == 0) b = Count.ToString("#0");
        else b = (a / (float)Math.Pow(10, p)).ToString("#0.0") + unit[i];
        break;
      }
    }
    return b;
  }

  static void Save(string path, GameData d) {
    using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, d);
  }

  public static int Main(string[] args) {
    System.Threading.Thread.CurrentThread.CurrentCulture = CultureInfo.InvariantCulture;
    if (args.Length == 2 && args[0] == "read") {
      GameData d;
      using (var f = File.OpenRead(args[1])) d = (GameData)new BinaryFormatter().Deserialize(f);
      var line = string.Format("{0} {1} {2} {3}", d.GetIsFirstGame() ? "true" : "false",
                               d.UnlockNum, d.ClickCount, d.MaxLevelGun);
      for (int r = 0; r < d.WeaponData.GetLength(0); r++)
        for (int c = 0; c < d.WeaponData.GetLength(1); c++) line += " " + d.WeaponData[r, c];
      Console.WriteLine(line);
      return 0;
    }
    if (args.Length == 22 && args[0] == "write") {
      var d = new GameData();
      d.SetIsFirstGame(bool.Parse(args[2]));
      d.UnlockNum = int.Parse(args[3]);
      d.ClickCount = int.Parse(args[4]);
      d.MaxLevelGun = int.Parse(args[5]);
      for (int i = 0; i < 16; i++) d.WeaponData[i / 4, i % 4] = int.Parse(args[6 + i]);
      Save(args[1], d);
      return 0;
    }
    if (args.Length == 4 && args[0] == "write-grid") {
      var d = new GameData();
      d.WeaponData = new int[int.Parse(args[2]), int.Parse(args[3])];
      Save(args[1], d);
      return 0;
    }
    if (args.Length == 1 && args[0] == "coin") {
      string s;
      while ((s = Console.ReadLine()) != null) {
        uint bits = uint.Parse(s, NumberStyles.HexNumber);
        Console.WriteLine(s + " " + setCoinShow(BitConverter.ToSingle(BitConverter.GetBytes(bits), 0)));
      }
      return 0;
    }
    Console.Error.WriteLine("usage: read FILE | write FILE FLAG U C M G*16 | write-grid FILE ROWS COLS | coin");
    return 2;
  }
}
