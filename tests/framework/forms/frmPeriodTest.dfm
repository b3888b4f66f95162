inherited frmPeriodTest: TfrmPeriodTest
  inherited pgOption: TExtPageControl
    object tsPeriodOption: TTabSheet
      Caption = '周期性设置'
      object edCycle: TEdit
        Left = 8
        Top = 8
        Width = 60
        Height = 21
        TabOrder = 0
      end
    end
  end
  inherited Panel1: TPanel
    object btnQuery: TButton
      Left = 8
      Top = 10
      Width = 81
      Height = 28
      Caption = '直接查询'
      TabOrder = 2
      OnClick = btnQueryClick
    end
    object btnPeriod: TSpeedButton
      Left = 100
      Top = 10
      Width = 81
      Height = 29
      AllowAllUp = True
      Caption = '周期性'
      GroupIndex = 2
      OnClick = btnPeriodClick
    end
  end
end
