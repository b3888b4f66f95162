inherited frmRunningWinC: TfrmRunningWinC
  BorderStyle = bsNone
  Caption = '报表开启中，请稍候...'
  ClientHeight = 51
  ClientWidth = 158
  Color = clAqua
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Position = poOwnerFormCenter
  object Label1: TLabel
    Left = 12
    Top = 30
    Width = 133
    Height = 13
    Caption = '报表开启中，请稍候...'
    Font.Charset = GB2312_CHARSET
    Font.Color = clRed
    Font.Height = -13
    Font.Name = '宋体'
    ParentFont = False
  end
  object Animate1: TAnimate
    Left = 68
    Top = 8
    Width = 16
    Height = 16
    CommonAVI = aviFindFile
    StopFrame = 8
  end
end
